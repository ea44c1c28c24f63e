#pragma once

#include "engine/script/LuaRegistryObserver.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// The reference of the script surface, in Markdown: every module of the binding registry with its
// classes (kind, base, members with their kind and argument counts), enumeration values and delegate
// constructors, in registration order.
class ScriptReference : public Engine::LuaRegistryObserver {
public:
    // Binds a fresh script state with the framework's bindings and lists what the registry enters.
    static std::string Generate();

    void BeginModule(std::string_view name) override;
    void EndModule() override;
    void BeginClass(const Engine::LuaClassInfo& info, const Engine::LuaClassInfo* base) override;
    void EndClass() override;
    void Member(std::string_view name, MemberKind kind, lua_CFunction fn, bool writable) override;
    void EnumValue(std::string_view name, int value) override;
    void ModuleFunction(std::string_view name, lua_CFunction fn) override;

    std::string Text() const;

private:
    struct ClassEntry {
        std::string heading;
        std::vector<std::string> functions, methods, properties, events, values;
    };
    struct ModuleEntry {
        std::string name;
        std::vector<ClassEntry> classes;
        std::vector<std::string> delegates;
    };

    ModuleEntry& Module(const std::string& name);
    std::string Prefix() const;

    std::vector<std::string> path;
    std::vector<ModuleEntry> modules;
    ClassEntry* current = nullptr;
    std::string currentModule;
};

} // namespace Tools
