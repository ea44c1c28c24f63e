#pragma once

#include "engine/core/Behaviour.h"

#include <set>
#include <string_view>

namespace Engine {

// Animator controller state of one object. Only trigger parameters are modelled: a set trigger stays set
// until it is reset.
class Animator : public Behaviour {
public:
    std::string_view TypeName() const override { return "Animator"; }

    // Parameter and state names hash to the CRC-32 of their UTF-8 bytes.
    static int StringToHash(std::string_view name);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id) { triggers.insert(id); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id) { triggers.erase(id); }
    bool IsTriggerSet(std::string_view name) const { return triggers.contains(StringToHash(name)); }

    // Playback speed; multiplies the animator's step.
    float speed() const { return playbackSpeed; }
    void SetSpeed(float value) { playbackSpeed = value; }

private:
    float playbackSpeed = 1;
    std::set<int> triggers;
};

} // namespace Engine
