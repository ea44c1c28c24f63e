#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/script/LuaFunction.h"

#include <string>
#include <utility>
#include <vector>

namespace Quern::UI {

class MyDrag;
class UIController;

// A drop target: maps drag flags to the script functions called when a source carrying the flag is dropped.
class MyDrop : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "MyDrop"; }

    // Flag and function pairs in the order they were added, the order the drop calls them in.
    std::vector<std::pair<int, Engine::LuaFunction>> flags;
    std::string uri;
    Engine::Ref<UIController> controller;

    // An existing flag keeps its function.
    void AddFlag(int flag, Engine::LuaFunction func);
    // Removes the flag and releases its function.
    void DelFlag(int flag);
    // True when this target's window is alive and it shares a flag with the source.
    bool CanDrop(const MyDrag& source) const;
    // Calls the function of each shared flag with the source window's table, its path and this path.
    void OnDropGo(const MyDrag& source);
};

} // namespace Quern::UI
