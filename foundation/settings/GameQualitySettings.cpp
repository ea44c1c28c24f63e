/*
 * Applies a quality level and a quality profile to the engine's global settings. The two are
 * chosen separately: SetGameQuality changes the level and reapplies the profile,
 * SelectQualityProfile changes the profile alone, and GetQualitySpec reads the spec for the
 * current pair. Initialize also hooks scene events, so that a loaded scene gets a checker object
 * that calls OnSceneLoadedCheck, and a change of active scene updates the fog. Objects tagged as
 * optional scene decoration are switched when a level change alters whether they are excluded. The
 * state is static and shared by all callers.
 */
#include "foundation/settings/GameQualitySettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/GameQualitySceneChecker.h"

#include <algorithm>
#include <string>

using Engine::QualitySettings;

namespace {

// Active objects tagged `tag` below `go`, `go` included.
void CollectTagged(Engine::GameObject& go, std::string_view tag, std::vector<Engine::GameObject*>& out) {
    // An inactive object hides its whole subtree from the search, even if objects below it carry
    // the tag.
    if (!go.ActiveSelf()) {
        return;
    }
    if (go.CompareTag(tag)) {
        out.push_back(&go);
    }
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        CollectTagged(t.GetChild(i).GetGameObject(), tag, out);
    }
}

} // namespace

std::map<QualityProfileId, GameQualityProfile> GameQualitySettings::DefaultProfiles() {
    using enum EntityShader;
    using enum EntityShadow;
    // Each pair is shader, then shadow, and the four pairs of a row fill GameQualityProfile in its
    // member order, so reordering that struct would silently change the table.
    return {
        {QualityProfileId::World, {{Basic, None}, {Basic, PlayerFake}, {PBR, AllFake}, {PBR, AllShadow}}},
        {QualityProfileId::Town, {{Basic, None}, {Basic, PlayerFake}, {PBR, PlayerShadow}, {PBR, AllShadow}}},
        {QualityProfileId::Battle, {{Basic, None}, {Basic, None}, {PBR, AllShadow}, {PBR, AllShadow}}},
        {QualityProfileId::Pub, {{Basic, None}, {Basic, PlayerFake}, {PBR, PlayerShadow}, {PBR, AllShadow}}},
    };
}

void GameQualitySettings::Initialize() {
    // Removing the old handler first keeps a second Initialize from running the callback twice per
    // scene.
    Engine::SceneManager::RemoveHandler(sceneLoadedHandler);
    sceneLoadedHandler =
        Engine::SceneManager::AddLoadedHandler([](Engine::Scene& scene, Engine::LoadSceneMode) {
            Engine::GameObject& go = Engine::GameObject::Create("GameQualitySceneChecker");
            // The handle is stored rather than a pointer, because the scene may be unloaded before
            // the checker's Start runs.
            go.AddComponent<GameQualitySceneChecker>().sceneToCheck = scene.Handle();
        });
    Engine::SceneManager::RemoveHandler(activeSceneHandler);
    activeSceneHandler = Engine::SceneManager::AddActiveChangedHandler(
        [](Engine::Scene*, Engine::Scene&) { OnActiveSceneChanged(); });
    // Called for its side effect: it caches the screen's resolution before SetResolution below can
    // change it.
    GetOrigResolution();
    int level = m_QualityLevel;
    if (Engine::PlayerPrefs::HasKey(GamePrefQuality)) {
        level = std::clamp(Engine::PlayerPrefs::GetInt(GamePrefQuality), QualityLow, QualityArtist);
    }
    // The flag forces the level to be applied even when it equals m_QualityLevel, since the engine
    // has not been given it yet.
    SetGameQuality(level, true);
    int width = Engine::PlayerPrefs::GetInt(GamePrefResWidth);
    int height = Engine::PlayerPrefs::GetInt(GamePrefResHeight);
    if (width > 0 && height > 0) {
        Engine::Screen::SetResolution(width, height);
    }
}

void GameQualitySettings::SetGameQuality(int level, bool isInit) {
    // Kept before ChangeGameQualityLevel overwrites the member, as listeners receive both the new
    // and the old level.
    int oldLevel = m_QualityLevel;
    level = std::clamp(level, QualityLow, QualityArtist);
    if (level != oldLevel || isInit) {
        // The level has to change before the profile is applied, because ApplyQualityProfile picks
        // its spec by m_QualityLevel. Listeners come last and see both in place.
        ChangeGameQualityLevel(level);
        ApplyQualityProfile(m_curQualityProfileId);
        gameQualityChanged.Invoke(level, oldLevel);
    }
    QualitySettings::blendWeights = level == QualityLow ? 2 : 4;
    if (enableFastShadow != nullptr) {
        enableFastShadow(level == QualityMid);
    }
}

void GameQualitySettings::ChangeGameQualityLevel(int level) {
    // Exclusion is read on both sides of the level change, so the walk over all scenes below
    // happens only when the answer flips.
    bool wasExcluded = isSceneOptExcluded();
    m_QualityLevel = level;
    bool excluded = isSceneOptExcluded();
    QualitySettings::qualityLevel = level;
    HintFogDisable(level == QualityLow);
    QualitySettings::globalMaximumLOD = level > QualityFast ? shaderLODHigh : shaderLODLow;
    if (wasExcluded != excluded) {
        SetActiveSceneOptNodes(!excluded);
    }
}

void GameQualitySettings::ApplyQualityProfile(QualityProfileId id) {
    // GetQualitySpec uses at(), which throws for an unknown id, so such an id is logged and
    // replaced by World, which therefore has to stay in the map.
    if (!m_QualityProfiles.contains(id)) {
        Debug::LogError("invalid quality profile id " + std::to_string(static_cast<int>(id)));
        id = QualityProfileId::World;
    }
    m_curQualityProfileId = id;
    GameQualitySpec quality = GetQualitySpec();
    // Relies on the order of the EntityShadow enumerators. A spec with PlayerFake gives Disable,
    // since equal is not greater; one that must cast real shadows has to come after it.
    QualitySettings::shadows = quality.shadow > EntityShadow::PlayerFake ? Engine::ShadowQuality::HardOnly
                                                                         : Engine::ShadowQuality::Disable;
    if (applyEntityQuality != nullptr) {
        applyEntityQuality();
    }
}

void GameQualitySettings::SelectQualityProfile(QualityProfileId id) {
    if (id != m_curQualityProfileId) {
        ApplyQualityProfile(id);
    }
}

// The default case serves QualityHigh and the levels beyond it, so QualityArtist uses the High
// spec.
GameQualitySpec GameQualitySettings::SpecAt(const GameQualityProfile& profile, int level) {
    switch (level) {
    case QualityLow:
        return profile.Low;
    case QualityFast:
        return profile.Fast;
    case QualityMid:
        return profile.Mid;
    default:
        return profile.High;
    }
}

GameQualitySpec GameQualitySettings::GetQualitySpec() {
    return SpecAt(m_QualityProfiles.at(m_curQualityProfileId), m_QualityLevel);
}

GameQualitySpec GameQualitySettings::GetQualitySpec(const GameQualityProfile& profile) {
    return SpecAt(profile, m_QualityLevel);
}

// A haloStrength of 0 doubles as the mark that fog was switched off here. Going to QualityLow with
// fog on sets it to 0, and the next higher level finds the 0 and turns fog on again. With fog
// already off, haloStrength is left alone, so a positive value keeps fog off later.
void GameQualitySettings::HintFogDisable(bool disable) {
    if (disable) {
        if (Engine::RenderSettings::fog) {
            QualitySettings::haloStrength = 0;
            Engine::RenderSettings::fog = false;
        }
    } else if (QualitySettings::haloStrength <= 0) {
        Engine::RenderSettings::fog = true;
    }
}

void GameQualitySettings::OnActiveSceneChanged() {
    HintFogDisable(m_QualityLevel == QualityLow);
}

void GameQualitySettings::CheckEnableSceneOptNodes() {
    if (!isSceneOptExcluded()) {
        SetActiveSceneOptNodes(true);
    }
}

// The scene only decides whether to act; the switch then covers all scenes, not just this one.
void GameQualitySettings::OnSceneLoadedCheck(Engine::Scene& scene) {
    if (scene.IsLoaded() && isSceneOptExcluded()) {
        SetActiveSceneOptNodes(false);
    }
}

void GameQualitySettings::SetActiveSceneOptNodes(bool enabled) {
    // Objects are gathered before any is changed, since switching children during the walk would
    // alter the active state that CollectTagged tests.
    std::vector<Engine::GameObject*> tagged;
    for (Engine::Scene* scene : Engine::SceneManager::AllScenes()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            CollectTagged(*root, sceneOptTag, tagged);
        }
    }
    for (Engine::GameObject* go : tagged) {
        for (Engine::Behaviour* b : go->GetComponents<Engine::Behaviour>()) {
            b->SetEnabled(enabled);
        }
        // Only direct children are deactivated. The tagged object itself has its behaviours
        // disabled but is not deactivated here, so a later walk can find it and switch it back.
        Engine::Transform& t = go->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            t.GetChild(i).GetGameObject().SetActive(enabled);
        }
    }
}

Resolution GameQualitySettings::GetOrigResolution() {
    // A width of 0 means not read yet. A portrait reading is turned once, so 1080 by 1920 is
    // cached as 1920 by 1080.
    if (origResolution.width == 0) {
        origResolution = Engine::Screen::CurrentResolution();
        if (origResolution.width < origResolution.height) {
            std::swap(origResolution.width, origResolution.height);
            Debug::LogError("fixed non-landscape OrigResolution");
        }
    }
    return origResolution;
}

void GameQualitySettings::SetResoluation(int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    if (Engine::Screen::Width() != width || Engine::Screen::Height() != height) {
        Engine::Screen::SetResolution(width, height);
    }
    // Stored even when the screen already has this size, so that Initialize restores it at the
    // next start. Sizes below 1 returned earlier and are never stored.
    Engine::PlayerPrefs::SetInt(GamePrefResWidth, width);
    Engine::PlayerPrefs::SetInt(GamePrefResHeight, height);
}

void GameQualitySettings::ResetForTests() {
    Engine::SceneManager::RemoveHandler(sceneLoadedHandler);
    sceneLoadedHandler = 0;
    gameQualityChanged.Clear();
    origResolution = {};
    // Set directly rather than through SetGameQuality, so no listener is called and the engine's
    // settings keep their values until a level is next applied.
    m_QualityLevel = QualityHigh;
    m_QualityProfiles = DefaultProfiles();
    m_curQualityProfileId = QualityProfileId::World;
}

namespace {

// Exists for its initialiser, which registers the reset during static initialisation.
const bool resetRegistered =
    Engine::ResetRegistry::Add("GameQualitySettings", [] { GameQualitySettings::ResetForTests(); });

} // namespace
