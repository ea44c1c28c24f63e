#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/core/SceneManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Loads scenes out of open scene bundles. A scene asset ("name.scene") holds {"roots": [template nodes]};
// the scene is named after the file name without extension; a name is found regardless of letter case.
class SceneLoader {
public:
    // The scene is made in the next frame: the loaded notification, then its root objects. A name that no
    // open scene bundle holds logs an error and the operation completes without a scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    // Unloads the loaded scene of that name in the next frame; null when there is none.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static bool SetActiveScene(std::string_view name);
    static void Reset() { running.clear(); }

private:
    static void Track(std::shared_ptr<AsyncOperation> op);
    static inline std::vector<std::shared_ptr<AsyncOperation>> running;
};

} // namespace Engine
