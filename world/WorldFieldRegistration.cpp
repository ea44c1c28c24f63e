/*
 * Tells the component registry which fields of the world's components can be stored and loaded,
 * and under which names. Plain members go through AddField and references through AddReference.
 * Profiles and scene records need a pair of functions of their own, one that writes JSON and one
 * that reads it, and these are pushed straight into the type's field list. The readers report bad
 * data as a warning and carry on with an empty member or a shorter list. Register ties it together
 * and can be called again without adding fields twice.
 */
#include "world/WorldFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/Log.h"
#include "kits/cutscene/Cutscene.h"
#include "kits/cutscene/CutsceneShot.h"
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

#include <algorithm>

namespace BrixFramework {

namespace {

using R = Engine::ComponentFieldRegistry;

// For component types that each declare their own DelayTime: T must be the type whose entry is
// passed in, since the field is bound to T's member.
template <class T> void AddDelay(R::Type& type) {
    R::AddField(type, "DelayTime", &T::DelayTime);
}

using PostProcessing::PostProcessingProfile;

nlohmann::json StoredProfile(const std::shared_ptr<PostProcessingProfile>& profile,
                             const Engine::ObjectReferenceMap& refs) {
    // No profile is written as JSON null, which LoadedProfile reads back as no profile without a
    // warning.
    return profile ? profile->ToJson(refs) : nlohmann::json();
}

// The profile a stored form describes; null for none, and null with a warning for a damaged one.
std::shared_ptr<PostProcessingProfile>
LoadedProfile(const nlohmann::json& stored, const Engine::ObjectReferenceMap& refs, std::string_view where) {
    if (stored.is_null()) {
        return nullptr;
    }
    try {
        return PostProcessingProfile::FromJson(stored, refs);
    } catch (const nlohmann::json::exception& e) {
        // Only JSON errors are turned into a warning and a null result; any other exception passes
        // through to the caller.
        Engine::Log::Warning(std::string(where) + ": " + e.what());
        return nullptr;
    }
}

// Stored as [{"name": ..., "profile": {...}}]; an entry whose profile is damaged is left out.
void AddPostFxProfiles(R::Type& type) {
    // A field is a name, a writer and a reader. Both functions cast the component to SceneConfig
    // without a check, so this entry may only be added to SceneConfig's type.
    type.fields.push_back(
        {"PostFxProfiles",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             nlohmann::json out = nlohmann::json::array();
             for (const PostFxProfile& entry : static_cast<const SceneConfig&>(c).PostFxProfiles) {
                 out.push_back({{"name", entry.name}, {"profile", StoredProfile(entry.profile, refs)}});
             }
             return out;
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             auto& profiles = static_cast<SceneConfig&>(c).PostFxProfiles;
             // Loading replaces the list and does not add to it.
             profiles.clear();
             // Anything but an array counts as an empty list, and entries that are not objects are
             // passed over.
             for (const nlohmann::json& stored : v.is_array() ? v : nlohmann::json::array()) {
                 if (!stored.is_object()) {
                     continue;
                 }
                 PostFxProfile entry;
                 // A missing name, or one that is not a string, leaves the entry's default name in
                 // place.
                 if (auto name = stored.find("name"); name != stored.end() && name->is_string()) {
                     entry.name = name->get<std::string>();
                 }
                 const nlohmann::json profile = stored.value("profile", nlohmann::json());
                 entry.profile = LoadedProfile(profile, refs, "SceneConfig.PostFxProfiles");
                 // LoadedProfile returns null both for none and for damaged, so the stored form is
                 // asked as well. An entry with only a name is kept with no profile; one whose
                 // profile fails to load is dropped, with the warning already written.
                 if (profile.is_null() || entry.profile) {
                     profiles.push_back(std::move(entry));
                 }
             }
         }});
}

// The record a field names: stored in place (an object with its "type"), or a data asset named by reference;
// null for none, and null with a warning for a record of another type.
nlohmann::json NamedRecord(const nlohmann::json& stored, const Engine::ObjectReferenceMap& refs,
                           std::string_view type, const std::string& where) {
    if (stored.is_null()) {
        return nullptr;
    }
    nlohmann::json record;
    // An object with a "type" is taken as the record itself; anything else is resolved as a
    // reference. If that does not lead to a data asset, record stays null and falls to the check
    // below.
    if (stored.is_object() && stored.contains("type")) {
        record = stored;
    } else if (const auto* asset = dynamic_cast<const Engine::DataAsset*>(refs.Resolve(stored))) {
        record = asset->Data();
    }
    // One check covers an unresolved reference, data that is no object and a record of another
    // type.
    if (!record.is_object() || record.value("type", std::string()) != type) {
        Engine::Log::Warning(where + ": no " + std::string(type) + " record");
        return nullptr;
    }
    return record;
}

// A scene configuration's data asset: `load` builds the member from its record; a damaged record leaves
// none, with a warning.
template <class Member, class Store, class Load>
void AddSceneRecord(R::Type& type, const char* field, std::string_view recordType,
                    Member SceneConfig::*member, Store store, Load load) {
    // Built once and captured by value, because the reader runs long after this call has returned.
    // recordType is captured as a view, so its text has to last as long as the registry entry.
    const std::string where = std::string("SceneConfig.") + field;
    type.fields.push_back(
        {field,
         [member, store](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             const auto& value = static_cast<const SceneConfig&>(c).*member;
             // An empty member is stored as null, so store is called only with a real value.
             return value ? store(*value, refs) : nlohmann::json();
         },
         [member, load, recordType, where](Engine::Component& c, const nlohmann::json& v,
                                           const Engine::ObjectReferenceMap& refs) {
             auto& value = static_cast<SceneConfig&>(c).*member;
             // Cleared before anything can fail, so a missing or damaged record leaves no value
             // and not the one from an earlier load.
             value = nullptr;
             const nlohmann::json record = NamedRecord(v, refs, recordType, where);
             // Null here means none was stored or NamedRecord has already warned, so nothing more
             // is logged.
             if (record.is_null()) {
                 return;
             }
             try {
                 value = load(record, refs);
             } catch (const nlohmann::json::exception& e) {
                 Engine::Log::Warning(where + ": " + e.what());
             }
         }});
}

// The lambdas bring both record classes to the one shape AddSceneRecord calls. SceneCharLighting
// takes no reference map and comes back by value, so its lambdas ignore the map and wrap the
// result in a shared pointer.
void AddSceneRecords(R::Type& type) {
    AddSceneRecord(
        type, "DayNightProfile", SceneDayNightProfile::kRecordType, &SceneConfig::DayNightProfile,
        [](const SceneDayNightProfile& p, const Engine::ObjectReferenceMap& refs) { return p.ToJson(refs); },
        [](const nlohmann::json& record, const Engine::ObjectReferenceMap& refs) {
            return SceneDayNightProfile::FromJson(record, refs);
        });
    AddSceneRecord(
        type, "charLighting", SceneCharLighting::kRecordType, &SceneConfig::charLighting,
        [](const SceneCharLighting& l, const Engine::ObjectReferenceMap&) { return l.ToJson(); },
        [](const nlohmann::json& record, const Engine::ObjectReferenceMap&) {
            return std::make_shared<SceneCharLighting>(SceneCharLighting::FromJson(record));
        });
}

// A cutscene shot's own profile, in the same stored form.
void AddShotProfile(R::Type& type) {
    using Kits::Cutscene::CutsceneShot;
    type.fields.push_back(
        {"ppProfile",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             // ppProfile is held under another pointer type; if it is not a PostProcessingProfile,
             // the cast gives null and the field is stored as null.
             return StoredProfile(std::dynamic_pointer_cast<PostProcessingProfile>(
                                      static_cast<const CutsceneShot&>(c).ppProfile),
                                  refs);
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             static_cast<CutsceneShot&>(c).ppProfile = LoadedProfile(v, refs, "CutsceneShot.ppProfile");
         }});
}

} // namespace

// RegisterType hands back the type's entry, and each block here fills it only while its field list
// is empty, so a repeated call changes nothing. Types without a block are registered by name
// alone, with no fields added here.
void WorldFieldRegistration::Register() {
    R::RegisterType<FogProxy>("FogProxy");
    if (auto& volume = R::RegisterType<FogVolume>("FogVolume"); volume.fields.empty()) {
        R::AddField(volume, "transitionDist", &FogVolume::transitionDist);
        R::AddField(volume, "fogParam", &FogVolume::fogParam);
    }
    if (auto& config = R::RegisterType<SceneConfig>("SceneConfig"); config.fields.empty()) {
        // Fields are appended in call order: the two scene records, then BattleHideRoot, then the
        // profiles.
        AddSceneRecords(config);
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
    if (auto& light = R::RegisterType<CharacterLight>("CharacterLight"); light.fields.empty()) {
        R::AddField(light, "Offset", &CharacterLight::Offset);
    }
    // From here to Cutscene, the components list their own fields.
    RendererLightMapSetting::RegisterFields();
    SceneLightMapSetting::RegisterFields();
    Weather::ParticleSystemFader::RegisterFields();
    Weather::RainController::RegisterFields();
    ScreenSpaceCloudShadow::RegisterFields();
    GamePlay::DiceRollerMgr::RegisterFields();
    Kits::Cutscene::Cutscene::RegisterFields();
    // CutsceneShot is looked up and not registered here, so nothing is added when the registry
    // does not know it. Its list may already hold other fields, so the guard against a second
    // entry looks for the name "ppProfile" and not for an empty list.
    if (R::Type* shot = R::Find("CutsceneShot");
        shot != nullptr && std::none_of(shot->fields.begin(), shot->fields.end(),
                                        [](const R::Field& f) { return f.name == "ppProfile"; })) {
        AddShotProfile(*shot);
    }
}

} // namespace BrixFramework
