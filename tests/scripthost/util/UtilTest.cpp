/*
 * Tests the general helpers: version marks and paths, patch mode, clock texts, calls from C++ into
 * Lua modules, and work on the scene graph. The fixture runs as a publish build, and a separate
 * one configures a development build for the case where closing the patch takes effect. Tests that
 * call a script module or the game root must run StartScripts first, and one of them checks the
 * error given before that. Marks are kept both in a static field and in PlayerPrefs.
 */
#include "scripthost/Util.h"

#include "ScriptRootFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/LayerMask.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/settings/GameConst.h"

#include <gtest/gtest.h>

using LuaEngine::Util;

namespace {

class UtilTest : public ScriptRootFixture {
protected:
    // The mark is static and would otherwise be seen by the next test.
    void TearDown() override {
        LuaEngine::GameConst::PatchSerMark.clear();
        ScriptRootFixture::TearDown();
    }
};

TEST_F(UtilTest, VersionMarksAndPathsFromScript) {
    StartScripts();
    EXPECT_EQ(Text("type(LuaEngine.Util.GetPatchSPMark())"), "string");
    EXPECT_EQ(Text("LuaEngine.Util.GetPatchSPMark()"), "");
    EXPECT_EQ(Text("LuaEngine.Util.GetLuaBundleFolder(true)"), "lua64");
    EXPECT_EQ(Text("LuaEngine.Util.GetLuaBundleFolder(false)"), "lua32");
    EXPECT_EQ(Text("LuaEngine.Util.IsPublishVersion()"), "true");
    EXPECT_EQ(Text("LuaEngine.Util.DataPath"), Quern::QResourceModule::GetAppDataPath());
    // The document path already ends in a slash and the helper adds its own, so the double slash
    // is part of the exact text expected here.
    EXPECT_EQ(Text("LuaEngine.Util.GetLuaPath()"),
              Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "/lua/");

    // One call has to update both the value in memory and the stored preference; the checks read
    // each directly and then go through the script getter.
    Run("LuaEngine.Util.SetAndSaveSerMark('s7')");
    EXPECT_EQ(LuaEngine::GameConst::PatchSerMark, "s7");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("PatchSerMark"), "s7");
    EXPECT_EQ(Text("LuaEngine.Util.GetPatchSerMark()"), "s7");

    // The binding accepts exactly one argument, so both too few and too many raise an error.
    EXPECT_THROW(Run("LuaEngine.Util.GetLuaBundleFolder()"), Engine::LuaException);
    EXPECT_THROW(Run("LuaEngine.Util.GetLuaBundleFolder('x', 1)"), Engine::LuaException);
}

TEST_F(UtilTest, ClosePatchOutsideDevelopmentBuildsLeavesUpdateMode) {
    Engine::PlayerPrefs::SetInt("UpdateMode", 1);
    // Clearing this flag by itself doesn't make the build count as a development build, so
    // ClosePatch must leave the stored mode at 1.
    LuaEngine::GameConst::IsPublishVersion = false;
    Util::ClosePatch();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("UpdateMode"), 1);
}

class DevelopmentUtilTest : public FrameworkFixture {
protected:
    // Replaces the base SetUp, passing true to configure a development build.
    void SetUp() override { Configure(true); }
};

TEST_F(DevelopmentUtilTest, ClosePatchStoresZero) {
    Engine::PlayerPrefs::SetInt("UpdateMode", 1);
    Util::ClosePatch();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("UpdateMode"), 0);
}

TEST_F(UtilTest, WallClockTimes) {
    // The clock source is replaced by a fixed point one second after the epoch, which GetTime
    // reports in milliseconds as 1000.
    Engine::SystemClock::SetSource([] { return Engine::SystemClock::TimePoint(std::chrono::seconds(1)); });
    EXPECT_EQ(Util::GetTime(), 1000);
    Engine::SystemClock::SetSource([] {
        // This is 365 whole days plus 45.007 seconds after the epoch. Whole days and time zone
        // offsets of whole minutes don't affect the seconds.
        return Engine::SystemClock::TimePoint(std::chrono::milliseconds(86'400'000LL * 365 + 45'007));
    });
    std::string text = Util::GetDateTime();
    ASSERT_EQ(text.size(), 12u) << text;
    // Skips the first five characters, which hold hours and minutes, because the local time zone
    // can change them.
    EXPECT_EQ(text.substr(5), ":45.007") << "minutes and seconds do not depend on the time zone";
}

TEST_F(UtilTest, CallMethodCallsTheModuleFunctionOrGivesNil) {
    EXPECT_THROW(Util::CallMethod("Game", "OnGameStop"), std::exception) << "no game root yet";
    // OnGameStop stores how many arguments it got, which shows that CallMethod adds none of its
    // own, such as a self table.
    StartScripts("Game = {OnGameStop = function(...) Stopped = select('#', ...) end,"
                 " Sum = function(a, b) return a + b, 'ok' end}");
    auto none = Util::CallMethod("Game", "OnGameStop");
    // A function that returns nothing gives an empty list, whereas a missing function gives no
    // list at all, so callers can tell the two apart.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(Text("Stopped"), "0");
    EXPECT_FALSE(Util::CallMethod("Game", "Missing"));

    auto results = Util::CallMethod("Game", "Sum", {2, 3});
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(*(*results)[0].AsNumber(), 5);
    // Both return values reach the script, not just the first: select picks the second one, "ok".
    EXPECT_EQ(Text("select(2, LuaEngine.Util.CallMethod('Game', 'Sum', 4, 5))"), "ok");
    EXPECT_EQ(Text("LuaEngine.Util.CallMethod('Game', 'Missing')"), "nil");
    EXPECT_EQ(&Util::GetGameManagerTrans(), &gameRoot->GetTransform());
    // Fetches the transform twice to show that Lua sees the same game object through both results.
    EXPECT_EQ(Text("LuaEngine.Util.GetGameManagerTrans().gameObject == "
                   "LuaEngine.Util.GetGameManagerTrans().gameObject"),
              "true");
}

} // namespace

namespace {

TEST_F(UtilTest, SceneGraphFromScript) {
    StartScripts();
    // Builds Root with the children A and C, and B below A. The later lookups use paths relative
    // to Root, such as A/B.
    Run("Root = Engine.GameObject.New('Root')"
        " local a = Engine.GameObject.New('A') a.transform:SetParent(Root.transform)"
        " local b = Engine.GameObject.New('B') b.transform:SetParent(a.transform)"
        " local c = Engine.GameObject.New('C') c.transform:SetParent(Root.transform)");
    // Child accepts either a game object or a transform, and a path that doesn't exist gives nil
    // instead of an error.
    EXPECT_EQ(Text("LuaEngine.Util.Child(Root, 'A/B').name"), "B");
    EXPECT_EQ(Text("LuaEngine.Util.Child(Root.transform, 'A/B').name"), "B");
    EXPECT_EQ(Text("LuaEngine.Util.Child(Root, 'A/X')"), "nil");
    EXPECT_EQ(Text("LuaEngine.Util.Peer(LuaEngine.Util.Child(Root, 'A'), 'C').name"), "C");
    try {
        Run("LuaEngine.Util.Child(3, 'A')");
        FAIL() << "no error";
    } catch (const Engine::LuaException& e) {
        // A wrong argument type must name the method in its message, so that a script author can
        // find the call.
        EXPECT_NE(std::string(e.what()).find("invalid arguments to method: LuaEngine.Util.Child"),
                  std::string::npos)
            << e.what();
    }

    // SetLayer reports an unknown layer by returning false, while the recursive variant ignores it
    // silently. The layer of B is then still 0.
    EXPECT_EQ(Text("LuaEngine.Util.SetLayer(Root, 'NoSuchLayer')"), "false");
    Run("LuaEngine.Util.SetLayerByNameRecursively(Root, 'NoSuchLayer')");
    EXPECT_EQ(Text("LuaEngine.Util.Child(Root, 'A/B').layer"), "0") << "an unknown name changes nothing";
    EXPECT_EQ(Text("LuaEngine.Util.SetLayer(Root, 'UI')"), "true");
    // Checks B, two levels down, to show that SetLayer reaches the descendants and not just Root.
    EXPECT_EQ(Engine::GameObject::Find("Root")->GetTransform().Find("A/B")->GetGameObject().Layer(),
              Engine::LayerMask::NameToLayer("UI"));

    // The number 0 means inactive here, although Lua itself treats 0 as true.
    Run("LuaEngine.Util.SetGoActive(Root, 0)");
    // Find may return null for an object that is switched off, so either a null result or an
    // inactive object passes.
    EXPECT_FALSE(Engine::GameObject::Find("Root") != nullptr &&
                 Engine::GameObject::Find("Root")->ActiveSelf());
    EXPECT_EQ(Text("LuaEngine.Util.md5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
