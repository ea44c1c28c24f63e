/*
 * Exposes UICompassRotatorManager to Lua, binding its members directly except for
 * HighlightRotator. That call goes through an adapter which turns the script function into a
 * native closure and keeps script errors from escaping it.
 */
#include "widgets/Quern_UI_UICompassRotatorManagerWrap.h"

#include "engine/core/Log.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/UICompassRotatorManager.h"

#include <memory>

namespace {

using Quern::UI::UICompassRotatorManager;

// The script function is called once, when the animation ends or is replaced.
void HighlightRotator(UICompassRotatorManager* self, int index, Engine::LuaFunction callback) {
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call HighlightRotator on a nil or destroyed object");
    }
    // The closure shares ownership of the script function, which therefore outlives this call.
    auto func = std::make_shared<Engine::LuaFunction>(std::move(callback));
    self->HighlightRotator(index, [func] {
        // A closure is passed even when the script gave no function, so emptiness is tested at the
        // time of the call.
        if (*func) {
            try {
                func->Call();
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        }
    });
}

} // namespace

void Quern_UI_UICompassRotatorManagerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<UICompassRotatorManager, Behaviour>("UICompassRotatorManager");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<UICompassRotatorManager>>);
    r.Function("SetHighlightRotator", &LuaFunctionOf<&UICompassRotatorManager::SetHighlightRotator>);
    // This binds the adapter above, not the member of the same name.
    r.Function("HighlightRotator", &LuaFunctionOf<&HighlightRotator>);
    r.Function("GetRotatorSlot", &LuaFunctionOf<&UICompassRotatorManager::GetRotatorSlot>);
    r.EndClass();
}
