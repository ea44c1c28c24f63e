#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/LoaderBase.h"
#include "startup/IAppEntry.h"
#include "startup/QkGame.h"

#include <memory>
#include <string>

// The concrete game root: starts the script state, the SDK and the settings, then the engine behaviour;
// forwards the frame, pause, resume and destruction.
class Game : public Quernkit::QkGame, public Quern::IAppEntry {
public:
    std::string_view TypeName() const override { return "Game"; }

    Game();

    Engine::Routine OnBeforeInit() override;
    Engine::Routine OnGameStart() override;
    bool IsGameStarted() const { return isGameStarted; }
    const std::string& PersistentPath() const { return _persistentPath; }

    std::string ShaderVariantsPath;
    std::string RuntimeManagerPrefab;
    std::shared_ptr<Quern::LoaderBase> RuntimeManagerLoader;
    Engine::Ref<Engine::GameObject> RuntimeManagerInstance;

    // The runtime-managers object, cloned from its template on first use.
    Engine::GameObject* GetRuntimeManagerGO();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void GlobalEnrtyStart();

    std::string _persistentPath;
    bool isGameStarted = false;
};
