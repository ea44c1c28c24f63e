/*
 * Records what the binding registry reports while a script state is being bound, and prints the
 * record as Markdown. Generate installs a ScriptReference as the state's observer and runs the
 * binder; the callbacks then track the open module path and the open class and file each member
 * under them. Text only reads the collected entries, so it is called once binding is done.
 */
#include "tools/docs/ScriptReference.h"

#include "bindings/LuaBinder.h"
#include "engine/script/LuaSignatures.h"
#include "engine/script/LuaState.h"
#include "foundation/LuaFileUtils.h"

namespace Tools {

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

// "2", "1|3" for overloads, "2+" for trailing arguments, "…" for a function written by hand.
std::string Counts(const std::vector<Engine::LuaSignatures::Call>* calls) {
    if (calls == nullptr || calls->empty()) {
        return "…";
    }
    std::string text;
    for (const auto& call : *calls) {
        const std::string one = std::to_string(call.arguments) + (call.atLeast ? "+" : "");
        // Both sides are wrapped in bars so that only whole entries match: "1" is not found in
        // "|12|3|" and is still added, while a second "3" is dropped.
        if (("|" + text + "|").find("|" + one + "|") == std::string::npos) {
            text += (text.empty() ? "" : "|") + one;
        }
    }
    return text;
}

// One overload marked as a method is enough. A function without recorded signatures counts as no
// method, so Member lists it under functions.
bool IsMethod(const std::vector<Engine::LuaSignatures::Call>* calls) {
    if (calls == nullptr) {
        return false;
    }
    for (const auto& call : *calls) {
        if (call.method) {
            return true;
        }
    }
    return false;
}

const char* KindName(Engine::LuaClassInfo::Kind kind) {
    switch (kind) {
    case Engine::LuaClassInfo::Kind::EngineObject:
        return "engine object class";
    case Engine::LuaClassInfo::Kind::PlainObject:
        return "class";
    case Engine::LuaClassInfo::Kind::StaticLib:
        return "static library";
    case Engine::LuaClassInfo::Kind::Enum:
        return "enumeration";
    }
    return "class";
}

} // namespace

std::string ScriptReference::Generate() {
    std::shared_ptr<LuaFileUtils> files = LuaFileUtils::Instance();
    files->BeZip = false;
    ScriptReference reference;
    {
        // The inner scope destroys the state before the file utilities it was given are disposed
        // of.
        Engine::LuaState state(files);
        state.OpenBaseLibs();
        // Attached after the base libraries are opened, so whatever they register is not listed,
        // and detached before the state is destroyed.
        state.SetRegistryObserver(&reference);
        LuaBinder::Bind(state);
        state.SetRegistryObserver(nullptr);
    }
    files->Dispose();
    return reference.Text();
}

// Empty names are skipped, so the path {"", "A", "B"} gives "A.B", and a path of empty names alone
// gives the empty name of the global module.
std::string ScriptReference::Prefix() const {
    std::string prefix;
    for (const std::string& p : path) {
        if (!p.empty()) {
            prefix += (prefix.empty() ? "" : ".") + p;
        }
    }
    return prefix;
}

// A module that is opened again continues its first entry. The returned reference holds only until
// another module is added, since that can move the vector's elements.
ScriptReference::ModuleEntry& ScriptReference::Module(const std::string& name) {
    for (ModuleEntry& m : modules) {
        if (m.name == name) {
            return m;
        }
    }
    modules.push_back({name, {}, {}});
    return modules.back();
}

void ScriptReference::BeginModule(std::string_view name) {
    path.emplace_back(name);
}

void ScriptReference::EndModule() {
    path.pop_back();
}

void ScriptReference::BeginClass(const Engine::LuaClassInfo& info, const Engine::LuaClassInfo* base) {
    ModuleEntry& module = Module(Prefix());
    std::string heading = "`" + info.fullName + "`: " + KindName(info.kind);
    if (base != nullptr) {
        heading += ", base `" + base->fullName + "`";
    }
    module.classes.push_back({heading, {}, {}, {}, {}, {}});
    // Points into the class vector, so it must not be used after another class is added to the
    // same module. The callbacks use it only until EndClass clears it.
    current = &module.classes.back();
    currentModule = module.name;
}

void ScriptReference::EndClass() {
    current = nullptr;
}

void ScriptReference::Member(std::string_view name, MemberKind kind, lua_CFunction fn, bool writable) {
    // Members reported outside a class have no entry to go to and are ignored.
    if (current == nullptr) {
        return;
    }
    const std::string n(name);
    switch (kind) {
    case MemberKind::Function: {
        // Signatures are looked up by the C function itself. A method with one-argument and
        // two-argument overloads, in that order, is listed as "`Name` (1|2)".
        const auto* calls = Engine::LuaSignatures::Find(fn);
        (IsMethod(calls) ? current->methods : current->functions)
            .push_back("`" + n + "` (" + Counts(calls) + ")");
        break;
    }
    case MemberKind::Property:
        current->properties.push_back("`" + n + "`" + (writable ? "" : " (read-only)"));
        break;
    case MemberKind::Event:
        current->events.push_back("`" + n + "`");
        break;
    }
}

void ScriptReference::EnumValue(std::string_view name, int value) {
    if (current != nullptr) {
        current->values.push_back("`" + std::string(name) + "` = " + std::to_string(value));
    }
}

void ScriptReference::ModuleFunction(std::string_view name, lua_CFunction) {
    const std::string prefix = Prefix();
    Module(prefix).delegates.push_back("`" + (prefix.empty() ? "" : prefix + ".") + std::string(name) + "`");
}

std::string ScriptReference::Text() const {
    std::string out;
    for (const ModuleEntry& m : modules) {
        out += "### " + (m.name.empty() ? std::string("Global module") : "Module `" + m.name + "`") + "\n\n";
        for (const ClassEntry& c : m.classes) {
            out += "- " + c.heading + "\n";
            auto line = [&out](const char* label, const std::vector<std::string>& items) {
                // Empty groups print no line, so a class without members shows its heading alone.
                if (!items.empty()) {
                    out += "  - " + std::string(label) + ": " + Join(items) + "\n";
                }
            };
            line("functions", c.functions);
            line("methods", c.methods);
            line("properties", c.properties);
            line("events", c.events);
            line("values", c.values);
        }
        if (!m.delegates.empty()) {
            out += "- delegate constructors: " + Join(m.delegates) + "\n";
        }
        out += "\n";
    }
    return out;
}

} // namespace Tools
