#include "ui/MyDrop.h"

#include "ui/MyDrag.h"
#include "ui/UIController.h"

#include <algorithm>
#include <vector>

namespace Quern::UI {

void MyDrop::AddFlag(int flag, Engine::LuaFunction func) {
    flags.try_emplace(flag, std::move(func));
}

void MyDrop::DelFlag(int flag) {
    flags.erase(flag);
}

bool MyDrop::CanDrop(const MyDrag& source) const {
    if (!controller) {
        return false;
    }
    return std::any_of(flags.begin(), flags.end(),
                       [&](const auto& entry) { return source.HasFlag(entry.first); });
}

void MyDrop::OnDropGo(const MyDrag& source) {
    UIController* sourceController = source.controller.Get();
    if (!controller || sourceController == nullptr) {
        return;
    }
    // Copies: a called function may change either side.
    std::vector<int> keys;
    for (const auto& entry : flags) {
        keys.push_back(entry.first);
    }
    const Engine::LuaTable table(sourceController->LuaObj().Clone());
    const std::string sourceUri = source.uri;
    const std::string dropUri = uri;
    for (int flag : keys) {
        auto it = flags.find(flag);
        if (it != flags.end() && source.HasFlag(flag) && it->second.IsAlive()) {
            const Engine::LuaFunction func(it->second.Clone());
            func.Call(table, sourceUri, dropUri);
        }
    }
}

} // namespace Quern::UI
