#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Behaviour.h"

#include <memory>

namespace Kits::Cutscene {

// A shot of a cutscene: the camera on its object films from `start` for `duration` seconds.
class CutsceneShot : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CutsceneShot"; }

    float start = 0;
    float duration = 0;
    // The shot's own screen-effect profile, or none.
    std::shared_ptr<Engine::Asset> ppProfile;

    static void RegisterFields();

    float End() const { return start + duration; }
};

} // namespace Kits::Cutscene
