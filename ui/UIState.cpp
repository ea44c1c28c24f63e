/*
 * Tracks one UI instance from the start of its load until its controller is initialised. Callbacks
 * given meanwhile are stored, and OnInitEnd lifts the loading flag without running them.
 */
#include "ui/UIState.h"

#include "engine/core/ComponentType.h"
#include "ui/UIController.h"

#include <utility>

namespace Quern::UI {

UIState::UIState(int uid, std::string_view prefabPath, Engine::LuaTable luaObj,
                 const Engine::ComponentType* uiControllerType)
    : ID(uid), PrefabPath(prefabPath), LuaObj(std::move(luaObj)),
      UIType(uiControllerType != nullptr ? uiControllerType : &Engine::ComponentType::Of<UIController>()) {}

void UIState::DoCallback(Callback callback, ObjectArray args) {
    if (!callback) {
        return;
    }
    // Once loaded, the callback runs inside this call, with a null controller if the instance is
    // gone.
    if (!IsLoading) {
        callback(Controller.Get(), args);
        return;
    }
    // The two queues are parallel: entries at the same position belong together, so push and pop
    // both.
    CallbacksWhenFinish.push_back(std::move(callback));
    CallbacksArgsWhenFinish.push_back(std::move(args));
}

void UIState::OnInitEnd() {
    if (UIController* controller = Controller.Get()) {
        controller->OnInit(LuaObj, ID, Order);
    }
    // Cleared after OnInit, so a DoCallback made during OnInit is still queued.
    IsLoading = false;
    // Fetched afresh, since OnInit may have destroyed the controller.
    if (UIController* controller = Controller.Get()) {
        controller->Path = PrefabPath;
    }
}

} // namespace Quern::UI
