/*
 * Holds the one control-type table, created empty on first call and handed out by reference, so
 * callers edit it directly.
 */
#include "ui/UITypeDef.h"

namespace Quern {

std::map<int, const Engine::ComponentType*>& UITypeDef::ControlType() {
    static std::map<int, const Engine::ComponentType*> table;
    return table;
}

} // namespace Quern
