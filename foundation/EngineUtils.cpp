/*
 * Guards object destruction against null and repeats, and strips one leading folder from asset
 * paths.
 */
#include "foundation/EngineUtils.h"

void EngineUtils::Destroy(Engine::Object* object) {
    if (object != nullptr && !object->WasDestroyed()) {
        Engine::Object::Destroy(object);
    }
}

std::string EngineUtils::StripAssetPrefixForBundle(std::string_view path) {
    // The longer prefix comes first: "Assets/BundleResources/a.png" gives "a.png", where "Assets/"
    // alone would leave "BundleResources/a.png".
    for (std::string_view prefix : bundlePrefixToRemove) {
        if (path.starts_with(prefix)) {
            return std::string(path.substr(prefix.size()));
        }
    }
    return std::string(path);
}
