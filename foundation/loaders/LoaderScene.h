#pragma once

#include "foundation/loaders/LoaderBase.h"

#include <functional>
#include <memory>
#include <string>

namespace Quern {

class LoaderFile;

// A scene out of its scene bundle, added to the running scenes and made active. The result is the
// scene's file loader.
class LoaderScene : public LoaderBase {
public:
    ~LoaderScene() override;
    void Init(std::shared_ptr<LoaderFactory> factory, std::string_view url, LoaderMode mode) override;
    // Unloads the scene; the callback runs when this scene has been unloaded, then the loader is disposed.
    void UnloadAsync(std::function<void()> callback);

    const std::string& SceneName() const { return sceneName; }
    int SceneHandle() const { return sceneHandle; }
    float Progress() const override;

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    void StopListening();

    std::shared_ptr<LoaderFile> loaderFile;
    std::string sceneName;
    int sceneHandle = 0;
    int loadedHandler = 0;
    int unloadedHandler = 0;
    bool nameMismatch = false;
};

} // namespace Quern
