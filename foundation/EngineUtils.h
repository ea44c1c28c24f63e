#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>
#include <string_view>

// Safe destruction, parent-chain component lookup and asset-path prefix stripping.
class EngineUtils {
public:
    static constexpr std::array<std::string_view, 2> bundlePrefixToRemove{"Assets/BundleResources/",
                                                                          "Assets/"};

    // Destroys the object at the end of the frame when it is still there.
    static void Destroy(Engine::Object* object);

    // Walks up from `go` (or its parent); with `withNonActive` false an inactive first object gives null.
    template <class T>
    static T* GetComponentInParent(const Engine::GameObject& go, bool withNonActive, bool includeSelf) {
        const Engine::Transform* t = includeSelf ? &go.GetTransform() : go.GetTransform().Parent();
        if (t == nullptr || (!withNonActive && !t->GetGameObject().ActiveInHierarchy())) {
            return nullptr;
        }
        for (; t != nullptr; t = t->Parent()) {
            if (T* c = t->GetGameObject().template GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    static std::string StripAssetPrefixForBundle(std::string_view path);
};
