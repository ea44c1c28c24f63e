/*
 * Gives scripts the integer-to-text lookup as a static library with one function.
 */
#include "ui/BrixFramework_IntegerToStringWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/IntegerToString.h"

#include <string>

namespace {

// Dereferences the lookup's result and copies the text, so the binding receives a string by value.
std::string GetStringValue(int value) {
    return *BrixFramework::IntegerToString::GetStringValue(value);
}

} // namespace

void BrixFramework_IntegerToStringWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("IntegerToString");
    r.Function("GetStringValue", &LuaFunctionOf<&GetStringValue>);
    r.EndStaticLib();
}
