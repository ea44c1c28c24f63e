#pragma once

#include "engine/core/Event.h"
#include "engine/render/Resolution.h"
#include "foundation/settings/QualityProfileId.h"

#include <map>
#include <string_view>

namespace Engine {
class Scene;
}

enum class EntityShader { Basic = 0, PBR = 1 };
enum class EntityShadow { None = 0, PlayerFake = 1, AllFake = 2, PlayerShadow = 3, AllShadow = 4 };

struct GameQualitySpec {
    EntityShader shader = EntityShader::Basic;
    EntityShadow shadow = EntityShadow::None;
    bool operator==(const GameQualitySpec&) const = default;
};

// One scene kind's specs per level; the artist level uses High.
struct GameQualityProfile {
    GameQualitySpec Low, Fast, Mid, High;
};

using Resolution = Engine::Resolution;

// The current graphics level and scene kind, applied to the engine.
class GameQualitySettings {
public:
    static constexpr int QualityLow = 0;
    static constexpr int QualityFast = 1;
    static constexpr int QualityMid = 2;
    static constexpr int QualityHigh = 3;
    static constexpr int QualityArtist = 4;
    static constexpr std::string_view GamePrefQuality = "GameQuality";
    static constexpr int shaderLODLow = 150;
    static constexpr int shaderLODHigh = 300;
    static constexpr std::string_view GamePrefResWidth = "GameResolutionWidth";
    static constexpr std::string_view GamePrefResHeight = "GameResolutionHeight";
    static constexpr std::string_view sceneOptTag = "SceneOpt";

    // (newLevel, oldLevel).
    static inline Engine::Event<int, int> gameQualityChanged;
    // What the subsystems above apply on a change, each entered by the subsystem that owns it: the
    // entities' model quality after every profile change, the fast-shadow receiver after every level set.
    static inline void (*applyEntityQuality)() = nullptr;
    static inline void (*enableFastShadow)(bool enable) = nullptr;

    // Start-up: scene hooks, start resolution, the stored level and resolution.
    static void Initialize();
    static void SetGameQuality(int level, bool isInit = false);
    static void SelectQualityProfile(QualityProfileId id);
    static GameQualitySpec GetQualitySpec();
    static GameQualitySpec GetQualitySpec(const GameQualityProfile& profile);
    static void HintFogDisable(bool disable);
    static void CheckEnableSceneOptNodes();
    static Resolution GetOrigResolution();
    static void SetResoluation(int width, int height);

    static int qualityLevel() { return m_QualityLevel; }
    static QualityProfileId CurrentProfileId() { return m_curQualityProfileId; }
    static bool isSceneOptExcluded() { return m_QualityLevel < QualityMid; }
    static bool IsQualityLow() { return m_QualityLevel == QualityLow; }
    static bool IsQualityFast() { return m_QualityLevel == QualityFast; }
    static bool IsQualityMid() { return m_QualityLevel == QualityMid; }
    static bool IsQualityHigh() { return m_QualityLevel == QualityHigh; }

    // Off `scene` when it is loaded and the level excludes the decoration.
    static void OnSceneLoadedCheck(Engine::Scene& scene);
    static void OnActiveSceneChanged();

    static void ResetForTests();

private:
    static void ChangeGameQualityLevel(int level);
    static void ApplyQualityProfile(QualityProfileId id);
    static void SetActiveSceneOptNodes(bool enabled);
    static GameQualitySpec SpecAt(const GameQualityProfile& profile, int level);
    static std::map<QualityProfileId, GameQualityProfile> DefaultProfiles();

    static inline Resolution origResolution;
    static inline int m_QualityLevel = QualityHigh;
    static inline std::map<QualityProfileId, GameQualityProfile> m_QualityProfiles = DefaultProfiles();
    static inline QualityProfileId m_curQualityProfileId = QualityProfileId::World;
    static inline int sceneLoadedHandler = 0;
    static inline int activeSceneHandler = 0;
};
