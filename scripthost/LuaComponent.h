#pragma once

#include "engine/core/Behaviour.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace BrixFramework {

// Runs a script file and forwards creation, first enabling and each frame to the table the file returns
// ("Awake", "Start", "Update", each called with the table and this object).
class LuaComponent : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "LuaComponent"; }

    // The table of the object's script component; nil without one.
    static Engine::LuaTable GetLuaComponent(Engine::GameObject& go);
    static Engine::LuaTable AddLuaComponent(Engine::GameObject& go, std::string_view luaFile);

    void Initilize(std::string_view luaFile);
    void CallLuaFunction(std::string_view funcName, const std::vector<Engine::LuaValue>& args);
    const Engine::LuaTable& mLuaModule() const { return luaModule; }
    bool HasUpdate() const { return luaUpdate.IsAlive(); }

    std::string m_luaScript;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Forward(const char* funcName);

    Engine::LuaTable luaModule;
    Engine::LuaFunction luaUpdate;
};

} // namespace BrixFramework
