#include "world/WorldFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Log.h"
#include "kits/cutscene/Cutscene.h"
#include "world/AnimatorTriggerCtrl.h"
#include "world/CharacterLight.h"
#include "world/DayNightEnabler.h"
#include "world/DiceRollerMgr.h"
#include "world/FogProxy.h"
#include "world/FogVolume.h"
#include "world/RendererLightMapSetting.h"
#include "world/SceneAnimationController.h"
#include "world/SceneAnimationPlayer.h"
#include "world/SceneAudioPlayer.h"
#include "world/SceneConfig.h"
#include "world/SceneEffectPlayer.h"
#include "world/SceneLightMapSetting.h"
#include "world/TriggerController.h"
#include "world/Weather/ParticleSystemFader.h"
#include "world/Weather/RainController.h"
#include "world/Weather/ScreenSpaceCloudShadow.h"

namespace BrixFramework {

namespace {

using R = Engine::ComponentFieldRegistry;

template <class T> void AddDelay(R::Type& type) {
    R::AddField(type, "DelayTime", &T::DelayTime);
}

// Stored as [{"name": ..., "profile": {...}}]; an entry whose profile is damaged is left out.
void AddPostFxProfiles(R::Type& type) {
    type.fields.push_back(
        {"PostFxProfiles",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             nlohmann::json out = nlohmann::json::array();
             for (const PostFxProfile& entry : static_cast<const SceneConfig&>(c).PostFxProfiles) {
                 out.push_back({{"name", entry.name},
                                {"profile", entry.profile ? entry.profile->ToJson(refs) : nlohmann::json()}});
             }
             return out;
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             auto& profiles = static_cast<SceneConfig&>(c).PostFxProfiles;
             profiles.clear();
             for (const nlohmann::json& stored : v.is_array() ? v : nlohmann::json::array()) {
                 try {
                     PostFxProfile entry;
                     entry.name = stored.value("name", entry.name);
                     if (auto p = stored.find("profile"); p != stored.end() && !p->is_null()) {
                         entry.profile = PostProcessing::PostProcessingProfile::FromJson(*p, refs);
                     }
                     profiles.push_back(std::move(entry));
                 } catch (const nlohmann::json::exception& e) {
                     Engine::Log::Warning(std::string("SceneConfig.PostFxProfiles: ") + e.what());
                 }
             }
         }});
}

} // namespace

void WorldFieldRegistration::Register() {
    R::RegisterType<FogProxy>("FogProxy");
    if (auto& volume = R::RegisterType<FogVolume>("FogVolume"); volume.fields.empty()) {
        R::AddField(volume, "transitionDist", &FogVolume::transitionDist);
    }
    if (auto& config = R::RegisterType<SceneConfig>("SceneConfig"); config.fields.empty()) {
        R::AddReference(config, "BattleHideRoot", &SceneConfig::BattleHideRoot);
        AddPostFxProfiles(config);
    }
    if (auto& enabler = R::RegisterType<DayNightEnabler>("DayNightEnabler"); enabler.fields.empty()) {
        R::AddField(enabler, "EnableAtSunRise", &DayNightEnabler::EnableAtSunRise);
        R::AddField(enabler, "EnableAtHighNoon", &DayNightEnabler::EnableAtHighNoon);
        R::AddField(enabler, "EnableAtSunSet", &DayNightEnabler::EnableAtSunSet);
        R::AddField(enabler, "EnableAtMidNight", &DayNightEnabler::EnableAtMidNight);
    }
    R::RegisterType<TriggerController>("TriggerController");
    if (auto& creature = R::RegisterType<AnimatorTriggerCtrl>("AnimatorTriggerCtrl");
        creature.fields.empty()) {
        R::AddField(creature, "EnterAniName", &AnimatorTriggerCtrl::EnterAniName);
        R::AddField(creature, "ExitAniName", &AnimatorTriggerCtrl::ExitAniName);
    }
    if (auto& group = R::RegisterType<SceneAnimationController>("SceneAnimationController");
        group.fields.empty()) {
        R::AddField(group, "SceneAniID", &SceneAnimationController::SceneAniID);
    }
    if (auto& player = R::RegisterType<SceneAnimationPlayer>("SceneAnimationPlayer"); player.fields.empty()) {
        AddDelay<SceneAnimationPlayer>(player);
        R::AddField(player, "AniTriggerName", &SceneAnimationPlayer::AniTriggerName);
        R::AddField(player, "DeathTriggerName", &SceneAnimationPlayer::DeathTriggerName);
    }
    if (auto& effect = R::RegisterType<SceneEffectPlayer>("SceneEffectPlayer"); effect.fields.empty()) {
        AddDelay<SceneEffectPlayer>(effect);
    }
    R::RegisterType<SceneAudioPlayer>("SceneAudioPlayer");
    R::RegisterType<CharacterLight>("CharacterLight");
    RendererLightMapSetting::RegisterFields();
    SceneLightMapSetting::RegisterFields();
    Weather::ParticleSystemFader::RegisterFields();
    Weather::RainController::RegisterFields();
    ScreenSpaceCloudShadow::RegisterFields();
    GamePlay::DiceRollerMgr::RegisterFields();
    Kits::Cutscene::Cutscene::RegisterFields();
}

} // namespace BrixFramework
