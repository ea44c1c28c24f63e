#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "render/postfx/PostFxProfile.h"
#include "world/SceneCharLighting.h"
#include "world/SceneDayNightProfile.h"

#include <memory>
#include <string_view>
#include <vector>

namespace BrixFramework {

// What the framework knows about a scene: its day/night profile, its named post-processing profiles, the root
// hidden during battles and the character lighting applied when the scene becomes the active one.
class SceneConfig : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SceneConfig"; }

    std::shared_ptr<SceneDayNightProfile> DayNightProfile;
    std::vector<PostFxProfile> PostFxProfiles;
    Engine::Ref<Engine::GameObject> BattleHideRoot;
    std::shared_ptr<SceneCharLighting> charLighting;

    // The configuration created last while it exists; else the object tagged "SceneConfig"; else the root
    // object "/SceneConfig". Null when none carries a configuration.
    static SceneConfig* Find();
    // The profile of the first entry named exactly `name`, or null.
    std::shared_ptr<PostProcessing::PostProcessingProfile> GetPostFxProfile(std::string_view name) const;
    // On the found configuration: shows the battle-hide root for 1, hides it for any other number.
    static void EnableBattleHideGo(int enabled);
    void EnableBattleHideGo(bool enable);
    void ApplyCharLighting() const;
    void HookSceneChanged();
    void UnHookSceneChanged();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override { UnHookSceneChanged(); }
    void OnDestroy() override;

private:
    bool OwnSceneActive() const;

    bool sceneChangeEventHooked = false;
    int sceneHandler = 0;
    static inline Engine::Ref<SceneConfig> gSceneConfig;
};

} // namespace BrixFramework
