#pragma once

#include <map>

namespace Engine {
class ComponentType;
}

namespace Quern {

// Control-type codes by which scripts name a kind of control. The binding registry, which lies above every
// control's subsystem, fills the table.
class UITypeDef {
public:
    // Code to component type; a code missing here is unknown.
    static std::map<int, const Engine::ComponentType*>& ControlType();
};

} // namespace Quern
