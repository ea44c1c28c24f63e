#pragma once

#include "engine/core/ComponentType.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "foundation/QBehaviour.h"

#include <string>
#include <string_view>

namespace Quern {

// Base of the components that a script table drives; finds child controls by name, path and type.
class QController : public QBehaviour {
public:
    std::string_view TypeName() const override { return "QController"; }

    // Template path of the controlled object; set by the owner.
    std::string Path;
    int ID() const { return _id; }

    // Binds the script table and id and calls the table's "OnCtorEnd"(table, id, controller). A table
    // without a live reference binds nothing.
    void OnInitLua(const Engine::LuaTable& table, int id);
    // Drops the table reference; the id stays.
    void ReloadLua() { luaTable = Engine::LuaTable(); }
    void RecordEvent(std::string_view /*objName*/, const Engine::LuaFunction& /*func*/) {}

    Engine::GameObject* FindGameObject(std::string_view name);
    // Depth first below `parent`, which is not compared itself.
    static Engine::GameObject* DFSFindObject(Engine::Transform* parent, std::string_view name);
    template <class T> T* FindControl(std::string_view name) {
        Engine::GameObject* go = FindGameObject(name);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    static void DestroyGameObjectChildren(Engine::GameObject* go);

    // By the engine's type name; "GameObject" gives the object itself.
    Engine::Object* GetControl(std::string_view typeName, std::string_view uri,
                               Engine::Transform* findTrans = nullptr);
    Engine::Object* GetControlByType(const Engine::ComponentType& type, std::string_view uri,
                                     Engine::Transform* findTrans, bool needLog);
    // The same with the type by the engine's type name, as scripts give it.
    Engine::Object* GetControlByType(std::string_view typeName, std::string_view uri,
                                     Engine::Transform* findTrans, bool needLog);
    // By control-type code.
    Engine::Object* GetControl(int typeInt, std::string_view uri);
    int CheckControl(int typeInt, std::string_view uri);
    template <class T> T* GetControl(std::string_view uri, Engine::Transform* findTrans = nullptr) {
        return dynamic_cast<T*>(GetControlByType(Engine::ComponentType::Of<T>(), uri, findTrans, true));
    }

    void SetLayerName(int layer);
    int GetLayerName();

protected:
    // Calls the table's function `name` with the table first, then `args`, when the entry is a function.
    // True when it was called; a script error comes back as an exception.
    template <class... A> bool CallTableFunction(const char* name, A&&... args) {
        lua_State* L = luaTable.State();
        if (L == nullptr) {
            return false;
        }
        luaTable.Push(L);
        lua_getfield(L, -1, name);
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            lua_pop(L, 2);
            return false;
        }
        Engine::LuaFunction func(L, -1);
        lua_pop(L, 2);
        func.Call(luaTable, std::forward<A>(args)...);
        return true;
    }

    Engine::LuaTable luaTable;
    int _id = 0;

private:
    // The target's scene object for the scene-object type name, else its component of that type name.
    static Engine::Object* ControlOn(Engine::Transform* target, std::string_view typeName);
};

} // namespace Quern
