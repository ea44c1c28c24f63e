/*
 * Matches the flags of a dropped MyDrag against this target's own and runs the script function of
 * each shared flag. MyDrag asks CanDrop first and then calls OnDropGo, which checks both windows
 * itself.
 */
#include "ui/MyDrop.h"

#include "ui/MyDrag.h"
#include "ui/UIController.h"

#include <algorithm>
#include <vector>

namespace Quern::UI {

namespace {

// Returns an iterator to the flag's pair, or end. The list is searched linearly because its order
// is the call order.
auto Entry(std::vector<std::pair<int, Engine::LuaFunction>>& flags, int flag) {
    return std::find_if(flags.begin(), flags.end(),
                        [flag](const auto& entry) { return entry.first == flag; });
}

} // namespace

void MyDrop::AddFlag(int flag, Engine::LuaFunction func) {
    if (Entry(flags, flag) == flags.end()) {
        flags.emplace_back(flag, std::move(func));
    }
}

void MyDrop::DelFlag(int flag) {
    if (auto it = Entry(flags, flag); it != flags.end()) {
        flags.erase(it);
    }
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
        // Looked up anew for each key, because an earlier function may have removed the flag on
        // either side or moved the entries.
        auto it = Entry(flags, flag);
        if (it != flags.end() && source.HasFlag(flag) && it->second.IsAlive()) {
            // The clone keeps the function alive during its own call, even if the script deletes
            // this flag meanwhile.
            const Engine::LuaFunction func(it->second.Clone());
            func.Call(table, sourceUri, dropUri);
        }
    }
}

} // namespace Quern::UI
