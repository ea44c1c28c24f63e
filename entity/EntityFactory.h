#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quern::Entity {

// Creates and keeps the entities, by id and by group.
class EntityFactory {
public:
    static inline std::shared_ptr<EntityFactory> Instance;

    std::map<int, Engine::Ref<Engine::GameObject>> entities;
    std::map<std::string, std::vector<int>> groups;
};

} // namespace Quern::Entity
