#pragma once

#include "foundation/SingletonManagerBehaviour.h"

namespace RillSDK {

// Marks the game-root object as the host of the SDK components that live on a scene object.
class PluginManager : public BrixFramework::SingletonManagerBehaviour<PluginManager> {
public:
    std::string_view TypeName() const override { return "RillSDK.PluginManager"; }

    // The game-root object, carrying this component from the first call on; null without a game root.
    static Engine::GameObject* GetRoot() {
        PluginManager* manager = Instance();
        return manager != nullptr ? &manager->GetGameObject() : nullptr;
    }
};

} // namespace RillSDK
