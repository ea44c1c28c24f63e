#pragma once

#include "world/ScenePlayerBase.h"

// Plays by activating its own object, stops by deactivating it.
class SceneEffectPlayer : public ScenePlayerBase {
public:
    std::string_view TypeName() const override { return "SceneEffectPlayer"; }

    void Play() override;
    void Stop() override;
};
