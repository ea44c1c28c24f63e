#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {

class AssetBundle;

// An asynchronous bundle open; the bundle is open (or the open failed) once IsDone.
class AssetBundleCreateRequest final : public AsyncOperation {
public:
    explicit AssetBundleCreateRequest(std::string path) : path(std::move(path)) {}
    AssetBundle* GetAssetBundle() const { return bundle.Get(); }
    const std::string& Path() const { return path; }

    void Start();

private:
    std::string path;
    Ref<AssetBundle> bundle;
};

} // namespace Engine
