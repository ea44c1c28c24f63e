/*
 * Drives a component that loads a Lua file and forwards Awake, Start and Update to the table the
 * file returns. SetUp writes small component files into the document folder and then starts the
 * scripts; the tests attach them from C++ or from Lua, run player frames and read back what the
 * scripts recorded. Calls is a Lua global shared by each run of the counter file, while n belongs
 * to one returned table.
 */
#include "scripthost/LuaComponent.h"

#include "ScriptRootFixture.h"
#include "engine/core/PlayerLoop.h"

#include <gtest/gtest.h>

using BrixFramework::LuaComponent;

namespace {

class LuaComponentTest : public ScriptRootFixture {
protected:
    void SetUp() override {
        ScriptRootFixture::SetUp();
        // The document path already ends in a slash, so the folder name is appended directly.
        lua = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "lua";
        std::filesystem::create_directories(lua + "/Comp");
        Write("Comp/Counter", "Calls = Calls or {}\n"
                              "local M = {}\n"
                              "function M:Awake(go) table.insert(Calls, 'Awake:' .. go.name) self.n = 0 end\n"
                              "function M:Start(go) table.insert(Calls, 'Start') end\n"
                              "function M:Update(go) self.n = (self.n or 0) + 1 end\n"
                              "return M\n");
        Write("Comp/NoUpdate", "local M = {}\nfunction M:Start() Started = true end\nreturn M\n");
        Write("Comp/Number", "return 7\n");
        StartScripts();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(lua + "/" + name + ".lua") << text;
    }
    std::string lua;
};

TEST_F(LuaComponentTest, TemplateComponentRunsAwakeStartAndUpdate) {
    Engine::GameObject& go = Engine::GameObject::Create("Hero");
    // The object stays inactive until the script path is set, because activation is what triggers
    // Awake, and Awake needs to know which file to load.
    go.SetActive(false);
    auto& c = go.AddComponent<LuaComponent>();
    c.m_luaScript = "Comp/Counter";
    go.SetActive(true);
    Engine::PlayerLoop::RunFrame();
    // Two frames give one Start and two Updates, so n goes from the 0 set in Awake to 2.
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(Text("table.concat(Calls, ',')"), "Awake:Hero,Start");
    EXPECT_EQ(*c.mLuaModule().Get<int>("n"), 2);
}

TEST_F(LuaComponentTest, AddedFromScriptSkipsAwake) {
    Run("Obj = Engine.GameObject.New('Added')"
        " T = BrixFramework.LuaComponent.AddLuaComponent(Obj, 'Comp/Counter')"
        " U = BrixFramework.LuaComponent.AddLuaComponent(Engine.GameObject.New('Other'), 'Comp/Counter')");
    EXPECT_EQ(Text("#Calls"), "0");
    EXPECT_EQ(Text("BrixFramework.LuaComponent.GetLuaComponent(Obj) == T"), "true");
    EXPECT_EQ(Text("T ~= U"), "true") << "each run of the file gives its own table";
    EXPECT_EQ(Text("BrixFramework.LuaComponent.GetLuaComponent(Engine.GameObject.New('Bare'))"), "nil");
    Engine::PlayerLoop::RunFrame();
    // Both components start in the same frame. Since Awake didn't set n, Update counts from nil as
    // 0 and T.n becomes 1.
    EXPECT_EQ(Text("table.concat(Calls, ',')"), "Start,Start");
    EXPECT_EQ(Text("T.n"), "1");
    EXPECT_EQ(Text("Obj:GetComponent('LuaComponent').m_luaScript"), "Comp/Counter");
}

TEST_F(LuaComponentTest, MissingTableOrUpdateForwardsNothing) {
    Engine::GameObject& go = Engine::GameObject::Create("Plain");
    auto& c = go.AddComponent<LuaComponent>();
    // Initilize is called repeatedly on one component, so each load has to replace the table and
    // the Update state of the previous one.
    c.Initilize("Comp/NoUpdate");
    EXPECT_FALSE(c.HasUpdate());
    c.Initilize("Comp/Counter");
    EXPECT_TRUE(c.HasUpdate());
    c.Initilize("Comp/Number");
    EXPECT_FALSE(c.mLuaModule());
    EXPECT_FALSE(c.HasUpdate()) << "a non-table result clears the per-frame call";
    Engine::PlayerLoop::RunFrame();
    // With no table held, a direct call does nothing. Started would be true if Start of the first
    // file, replaced before any frame ran, were still reachable.
    c.CallLuaFunction("Start", {});
    EXPECT_EQ(Text("Started"), "nil");
}

TEST_F(LuaComponentTest, ScriptErrorsPropagate) {
    Write("Comp/Broken", "error('broken file')\n");
    Engine::GameObject& go = Engine::GameObject::Create("Broken");
    auto& c = go.AddComponent<LuaComponent>();
    EXPECT_THROW(c.Initilize("Comp/Broken"), Engine::LuaException);
    // The path stays recorded even though running the file raised an error.
    EXPECT_EQ(c.m_luaScript, "Comp/Broken");
}

} // namespace
