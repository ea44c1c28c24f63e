#pragma once

#include "engine/core/Ref.h"
#include "engine/script/LuaTable.h"

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentType;
}

namespace Quern {
class LoaderBase;
}

namespace Quern::UI {

class UIController;

// The record of one UI instance kept by the window manager.
class UIState {
public:
    using ObjectArray = std::vector<std::any>;
    using Callback = std::function<void(UIController*, const ObjectArray&)>;

    // A null controller type means the window controller's.
    UIState(int uid, std::string_view prefabPath, Engine::LuaTable luaObj,
            const Engine::ComponentType* uiControllerType = nullptr);

    int ID = 0;
    std::string PrefabPath;
    Engine::LuaTable LuaObj;
    Engine::Ref<UIController> Controller;
    bool IsWindow = true;
    std::vector<int> Childs;
    const Engine::ComponentType* UIType = nullptr;
    bool IsLoading = true;
    bool IsStaticUI = false;
    bool OpenWhenFinish = false;
    int Order = 0;
    std::deque<Callback> CallbacksWhenFinish;
    std::deque<ObjectArray> CallbacksArgsWhenFinish;
    std::shared_ptr<LoaderBase> UIResourceLoader;

    // Runs at once, or after the load while the instance is still loading.
    void DoCallback(Callback callback, ObjectArray args = {});
    // Marks the load done: calls the controller's initialisation and sets its path.
    void OnInitEnd();
};

} // namespace Quern::UI
