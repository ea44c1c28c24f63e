#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/SceneDayNightProfile.h"

#include <memory>

namespace BrixFramework {

// What the framework knows about a scene: its day/night profile and the root hidden during battles.
class SceneConfig : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SceneConfig"; }

    std::shared_ptr<SceneDayNightProfile> DayNightProfile;
    Engine::Ref<Engine::GameObject> BattleHideRoot;

    // The configuration created last while it exists; else the object tagged "SceneConfig"; else the root
    // object "/SceneConfig". Null when none carries a configuration.
    static SceneConfig* Find();
    // On the found configuration: shows the battle-hide root for 1, hides it for any other number.
    static void EnableBattleHideGo(int enabled);
    void EnableBattleHideGo(bool enable);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<SceneConfig> gSceneConfig;
};

} // namespace BrixFramework
