#pragma once

#include "engine/core/Behaviour.h"
#include "engine/script/LuaTable.h"

#include <memory>
#include <vector>

namespace Quernkit {
class LuaModule;
}

// Loads one script data file into a script module of its own and walks all its nested tables. It makes
// that module the process's one, so it belongs in a scene of its own.
class TestParseLua : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TestParseLua"; }

    static constexpr std::string_view DataFile = "CommonData/ResAttackEffect.lua";

    // The nested tables, in walk order; released once walked.
    std::vector<Engine::LuaTable> ltList;

protected:
    void Start() override;

private:
    void Collect(const Engine::LuaTable& table);
    void Walk();

    std::shared_ptr<Quernkit::LuaModule> module;
};
