#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>

namespace Quern::Entity {

// The component at the root of an entity's scene object.
class EntityController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EntityController"; }

    // The group and id the entity factory created the entity with.
    std::string groupName;
    int entityId = 0;
    // Id of the entity's head-top UI; 0 for none.
    int LogoID = 0;
    // The point over the entity's head that its head-top UI follows.
    Engine::Ref<Engine::Transform> topRoot;
};

} // namespace Quern::Entity
