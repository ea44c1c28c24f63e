#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderBase.h"
#include "kits/cutscene/Cutscene.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kits::Cutscene {
class CutsceneShot;
class TrackGroup;
} // namespace Kits::Cutscene

namespace Quern::Movie {

// Loads and plays the game's cutscenes: one at a time, with the player's and other characters in place of
// the placeholders, chosen layers hidden from the cutscene cameras, and script calls when loading and
// playing have ended.
class MovieFactory {
public:
    static inline std::shared_ptr<MovieFactory> Instance;
    static inline bool IsAsyc = true;
    static constexpr std::string_view TemplateExtension = ".prefab";

    MovieFactory();

    std::function<void()> LoadFinishCallback;
    std::function<void()> PlayFinishCallback;
    Engine::Ref<Engine::GameObject> playerActor;
    std::vector<Engine::Ref<Engine::GameObject>> otherActors;
    std::set<int> cullingSet;
    bool IsLoading = false;

    // The script surface: each works on Instance.
    static void LoadMovie(const std::string& name);
    static void ReleaseMovie();
    static void AddCullingMask(int layer);
    static void DelCullingMask(int layer);
    static void SetPlayerActor(Engine::GameObject* player, bool isOther);
    static void StartMovie();
    static void SkipMovie();
    static void SetMainCameraActive(bool enabled);
    static void SetCameraAOIWatcher(Engine::Transform* watcher);
    // Gives the loaded cutscene a copy of the game camera's screen effects without its tint and blurs.
    static void SyncPostProcessingProfile();
    static void RestorePostProcessingProfile();

    Engine::GameObject* MovieObject() const { return movieObj.Get(); }
    Kits::Cutscene::Cutscene* CurrentCutscene() const { return cutscene.Get(); }
    const std::string& CurrentName() const { return curName; }
    static Engine::Transform& EntityRoot();

private:
    void Load(const std::string& name);
    void LoadSync();
    Engine::Routine LoadAsync();
    void Release();
    void Start();
    void OnLoaderLoaded(bool succ, LoaderBase& loader);
    void OnMovieLoaded();
    void ClearLoader();
    // A beginning shot's profile, else the inherited one, onto the shot's camera.
    static void ApplyShotProfile(Kits::Cutscene::Cutscene& player, Kits::Cutscene::CutsceneShot& shot);
    static void SetGroupActor(Kits::Cutscene::TrackGroup& group, Engine::GameObject& player);
    std::string TemplatePath() const { return "movie/" + curName + std::string(TemplateExtension); }

    static inline Engine::Ref<Engine::Transform> _entityRoot;

    Engine::RoutineHandle loadRoutine;
    std::string curName;
    std::shared_ptr<LoaderBase> curResourceLoader;
    Engine::Ref<Engine::GameObject> movieObj;
    Engine::Ref<Kits::Cutscene::Cutscene> cutscene;
};

inline const bool movieFactoryResetRegistered =
    Engine::ResetRegistry::Add("Quern::Movie::MovieFactory", [] { MovieFactory::Instance.reset(); });

} // namespace Quern::Movie
