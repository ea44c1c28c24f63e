/*
 * Ties a game object to a Lua script: Initilize runs the file, keeps the table it returns and
 * caches that table's Update function, and the lifecycle overrides then call into the table. Awake
 * loads from m_luaScript before forwarding, while AddLuaComponent loads explicitly after adding
 * the component. The static accessors hand out clones of the table reference, so the caller's
 * handle is separate from the component's.
 */
#include "scripthost/LuaComponent.h"

#include "engine/core/GameObject.h"
#include "scripthost/LuaModule.h"

namespace BrixFramework {

Engine::LuaTable LuaComponent::GetLuaComponent(Engine::GameObject& go) {
    LuaComponent* c = go.GetComponent<LuaComponent>();
    return c != nullptr ? Engine::LuaTable(c->luaModule.Clone()) : Engine::LuaTable();
}

Engine::LuaTable LuaComponent::AddLuaComponent(Engine::GameObject& go, std::string_view luaFile) {
    LuaComponent& c = go.AddComponent<LuaComponent>();
    c.Initilize(luaFile);
    return Engine::LuaTable(c.luaModule.Clone());
}

void LuaComponent::Initilize(std::string_view luaFile) {
    m_luaScript = std::string(luaFile);
    if (luaFile.empty() || !Quernkit::LuaModule::Instance) {
        return;
    }
    std::vector<Engine::LuaValue> results = Quernkit::LuaModule::Instance->DoFile(luaFile);
    if (results.empty()) {
        return;
    }
    luaModule = Engine::LuaTable();
    // Only the first result counts; it is pushed to test its type, then popped to restore the
    // stack height.
    if (const Engine::LuaRef* ref = results.front().AsRef()) {
        lua_State* L = ref->State();
        ref->Push(L);
        bool isTable = lua_istable(L, -1);
        lua_pop(L, 1);
        if (isTable) {
            luaModule = Engine::LuaTable(ref->Clone());
        }
    }
    // Without a table nothing is forwarded, the per-frame call included.
    luaUpdate = luaModule ? luaModule.Get<Engine::LuaFunction>("Update").value_or(Engine::LuaFunction())
                          : Engine::LuaFunction();
}

void LuaComponent::CallLuaFunction(std::string_view funcName, const std::vector<Engine::LuaValue>& args) {
    if (!luaModule) {
        return;
    }
    if (auto fn = luaModule.Get<Engine::LuaFunction>(std::string(funcName).c_str())) {
        fn->CallValues(args);
    }
}

void LuaComponent::Forward(const char* funcName) {
    if (!luaModule) {
        return;
    }
    if (auto fn = luaModule.Get<Engine::LuaFunction>(funcName)) {
        fn->Call(luaModule, &GetGameObject());
    }
}

void LuaComponent::Awake() {
    Initilize(m_luaScript);
    Forward("Awake");
}

void LuaComponent::Start() {
    Forward("Start");
}

void LuaComponent::Update() {
    // Uses the function cached by Initilize, so no lookup by name is made each frame, and
    // replacing Update in the table has no effect until the next load.
    if (luaUpdate) {
        luaUpdate.Call(luaModule, &GetGameObject());
    }
}

} // namespace BrixFramework
