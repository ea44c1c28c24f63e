/*
 * Supplies the single GameObject type value, whose address IsGameObject compares against.
 */
#include "engine/core/ComponentType.h"

namespace Engine {

const ComponentType& ComponentType::GameObjectType() {
    static const ComponentType type(
        "GameObject", [](const GameObject& go) -> Object* { return const_cast<GameObject*>(&go); });
    return type;
}

} // namespace Engine
