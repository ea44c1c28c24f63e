#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

// The recorders a debug run of the client keeps on its object: the frame rate and the script memory once a
// second. The frame-rate table is written when the application quits, the memory table when the object
// goes away.
class DeveloperRecording : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DeveloperRecording"; }

    static constexpr std::string_view Tag = "client";

protected:
    void Awake() override;
    void OnApplicationQuit() override;
};
