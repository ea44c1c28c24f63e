#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/loaders/LoaderObject.h"

#include <memory>

namespace BrixFramework::DynamicWorld {

// One chunk's scene object and the loader it was cloned from.
struct LoaderObjectPair {
    Engine::Ref<Engine::GameObject> gameObject;
    std::shared_ptr<Quern::LoaderObject> loader;
};

} // namespace BrixFramework::DynamicWorld
