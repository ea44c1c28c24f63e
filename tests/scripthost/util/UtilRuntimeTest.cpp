/*
 * Covers the helpers that change engine state while the game runs: transforms and effects, memory
 * clearing, the low-memory callback, frame rate, rendering switches and type lookup. Most calls go
 * through Lua, so the bindings and their argument checks are tested together with the effect,
 * which is then read from the engine's static fields or from captured logs. Many of those fields
 * are shared by the whole process. The memory test depends on time and moves the clock by hand.
 */
#include "ScriptRootFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Handheld.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "foundation/settings/GameConst.h"
#include "render/depth/CustomDepthGen.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/PlayControl.h"
#include "scripthost/Util.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using BrixFramework::EffectSystem::LazyEffectPlayer;
using LuaEngine::Util;

namespace {

class UtilRuntimeTest : public ScriptRootFixture {
protected:
    // Moves the unscaled clock on by `seconds` in one frame.
    static void Advance(double seconds) { Engine::Time::BeginFrame(seconds, Engine::Time::RealtimeExact()); }
};

TEST_F(UtilRuntimeTest, TransformScaleAndLazyEffectsFromScript) {
    StartScripts();
    // This local hides the fixture's root path for the rest of the test.
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    Engine::GameObject& shown = Engine::GameObject::Create("Shown");
    Engine::GameObject& hidden = Engine::GameObject::Create("Hidden");
    shown.GetTransform().SetParent(&root.GetTransform());
    hidden.GetTransform().SetParent(&root.GetTransform());
    // Hidden is switched off as an object while its effect component stays enabled, so the two
    // states can be told apart below.
    hidden.SetActive(false);
    LazyEffectPlayer& a = shown.AddComponent<LazyEffectPlayer>();
    LazyEffectPlayer& b = hidden.AddComponent<LazyEffectPlayer>();

    Run("Root = Engine.GameObject.Find('Root') LuaEngine.Util.SetTransformScale(Root.transform, 2.5)");
    EXPECT_EQ(root.GetTransform().LocalScale().x, 2.5f);
    EXPECT_EQ(root.GetTransform().LocalScale().z, 2.5f);
    // A nil object is an error rather than a silent return, and so is asking for a peer of Root,
    // which has no parent to search under. Shown is a child of Root, not a peer.
    for (const char* call : {"LuaEngine.Util.SetTransformScale(nil, 1)", "LuaEngine.Util.Child(nil, 'A')",
                             "LuaEngine.Util.Peer(nil, 'A')", "LuaEngine.Util.Peer(Root, 'Shown')"}) {
        EXPECT_THROW(Run(call), Engine::LuaException) << call;
    }
    // Finds an inactive sibling too, as Hidden is switched off.
    EXPECT_EQ(Text("LuaEngine.Util.Peer(LuaEngine.Util.Child(Root, 'Shown'), 'Hidden').name"), "Hidden");

    // The number acts as a switch: 0 disables the effects below the transform, and 2 enables them
    // just as a non-zero value should.
    Run("LuaEngine.Util.EnableTransformLazyEffect(Root.transform, 0)");
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_FALSE(b.IsEnabled()) << "inactive children are included";
    Run("LuaEngine.Util.EnableTransformLazyEffect(Root.transform, 2)");
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_TRUE(b.IsEnabled());

    // The last argument leaves out inactive objects, so b keeps the enabled state it got from the
    // script call.
    Util::EnableAllLazyEffect(root.GetTransform(), false, false);
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_TRUE(b.IsEnabled()) << "inactive objects left out when not asked for";
}

TEST_F(UtilRuntimeTest, BrixAddComponentReusesTheExistingOne) {
    Engine::GameObject& go = Engine::GameObject::Create("Go");
    LazyEffectPlayer& made = Util::BrixAddComponent<LazyEffectPlayer>(go);
    // The overload that takes a transform must find the component made through the game object and
    // not add a second one.
    EXPECT_EQ(&Util::BrixAddComponent<LazyEffectPlayer>(go.GetTransform()), &made);
    EXPECT_EQ(go.GetComponents<LazyEffectPlayer>().size(), 1u);
}

TEST_F(UtilRuntimeTest, ClearMemoryKeepsItsCoolDown) {
    StartScripts("Weak = setmetatable({}, {__mode = 'v'})");
    // Puts a fresh table where nothing but a weak reference holds it, makes the call, and reports
    // whether the table is gone. The entry disappears only when the garbage collector really ran,
    // so this observes the collection itself and not just the timer.
    auto collectedAfter = [&](const std::string& call) {
        Run("Weak[1] = {}");
        Run(call);
        return Text("Weak[1] == nil") == "true";
    };
    // With the clock at 10 the clear runs and the next one is due at 310, a cool-down of 300
    // seconds.
    Advance(10);
    EXPECT_TRUE(collectedAfter("LuaEngine.Util.ClearMemory(0)"));
    EXPECT_FLOAT_EQ(Util::targetClearTime, 310);
    // The clock is now at 309, one second short of 310, so an ordinary call must do nothing and
    // leave the due time as it was.
    Advance(299);
    EXPECT_FALSE(collectedAfter("LuaEngine.Util.ClearMemory(0)")) << "within the cool-down";
    EXPECT_FLOAT_EQ(Util::targetClearTime, 310);
    EXPECT_TRUE(collectedAfter("LuaEngine.Util.ClearMemory(1)")) << "a forced run ignores the cool-down";
    // The forced run happens at 309, and 309 + 300 gives 609.
    EXPECT_FLOAT_EQ(Util::targetClearTime, 609) << "and restarts it";

    // The new cool-down doesn't move the time already set. The clock goes from 309 to 609, just
    // reaching the due time, and the next one becomes 609 + 5 = 614.
    Run("LuaEngine.Util.SetMemoryClearCD(5)");
    Advance(300);
    EXPECT_TRUE(collectedAfter("LuaEngine.Util.ClearMemory(0)"));
    EXPECT_FLOAT_EQ(Util::targetClearTime, 614);
    EXPECT_THROW(Run("LuaEngine.Util.ClearMemory()"), Engine::LuaException);
}

TEST_F(UtilRuntimeTest, LowMemoryCallbackIsReplacedAndRemoved) {
    StartScripts("Calls = {}");
    Run("LuaEngine.Util.RegisterLowMemoryCallback(function() Calls[#Calls + 1] = 'first' end)");
    Engine::Application::lowMemory.Invoke();
    // Registering again replaces the earlier function: the second signal adds one entry, not two,
    // and the engine event still has a single listener.
    Run("LuaEngine.Util.RegisterLowMemoryCallback(function() Calls[#Calls + 1] = 'second' end)");
    Engine::Application::lowMemory.Invoke();
    EXPECT_EQ(Text("table.concat(Calls, ',')"), "first,second");
    EXPECT_EQ(Engine::Application::lowMemory.Count(), 1u);

    // Passing nil unregisters the callback, so the next signal adds nothing and Calls stays at two
    // entries.
    Run("LuaEngine.Util.RegisterLowMemoryCallback(nil)");
    EXPECT_EQ(Engine::Application::lowMemory.Count(), 0u);
    Engine::Application::lowMemory.Invoke();
    EXPECT_EQ(Text("#Calls"), "2");

    LogCapture logs;
    Run("LuaEngine.Util.RegisterLowMemoryCallback(function() error('boom') end)");
    // An error in the script function must end up in the log and not escape into the engine code
    // that raises the event.
    EXPECT_NO_THROW(Engine::Application::lowMemory.Invoke());
    bool logged = false;
    for (const auto& entry : logs.Take()) {
        logged = logged || entry.message.find("boom") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(UtilRuntimeTest, FrameRateAndRenderSwitches) {
    StartScripts();
    Run("LuaEngine.Util.SetTargetFrameRate(45)");
    EXPECT_EQ(Text("LuaEngine.Util.GetTargetFrameRate()"), "45");
    // Zero and negative requests aren't passed on as they are. Here 0 gives 30, and -1 gives 60
    // once GameFrameRate is 60.
    Run("LuaEngine.Util.SetTargetFrameRate(0)");
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30) << "publish build";
    LuaEngine::GameConst::GameFrameRate = 60;
    Run("LuaEngine.Util.SetTargetFrameRate(-1)");
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);

    // Despite its name, this call sets the largest shader level of detail.
    Run("LuaEngine.Util.SetShaderLog(200)");
    EXPECT_EQ(Engine::QualitySettings::globalMaximumLOD, 200);
    Run("LuaEngine.Util.DynamicShadowsEnable(false)");
    EXPECT_EQ(Engine::QualitySettings::shadows, Engine::ShadowQuality::Disable);
    Run("LuaEngine.Util.DynamicShadowsEnable(true)");
    EXPECT_EQ(Engine::QualitySettings::shadows, Engine::ShadowQuality::HardOnly);

    Engine::RenderSettings::fog = true;
    // Starts from a non-zero strength so that the reset to 0 by FogEnable(false) can be seen.
    // Switching fog on again is checked for the fog flag alone.
    Engine::QualitySettings::haloStrength = 0.5f;
    Run("LuaEngine.Util.FogEnable(false)");
    EXPECT_FALSE(Engine::RenderSettings::fog);
    EXPECT_EQ(Engine::QualitySettings::haloStrength, 0);
    Run("LuaEngine.Util.FogEnable(true)");
    EXPECT_TRUE(Engine::RenderSettings::fog);

    EXPECT_EQ(Text("LuaEngine.Util.GetGraphicsShaderLevel()"), "50");
    // The number 2 arrives as the movie mode CancelOnInput. The player keeps a record of requested
    // movies, which the test reads instead of watching playback.
    Run("LuaEngine.Util.PlayVideo('intro.mp4', Engine.Color.New(0, 0, 0, 1), 2)");
    ASSERT_EQ(Engine::Handheld::PlayedMovies().size(), 1u);
    EXPECT_EQ(Engine::Handheld::PlayedMovies()[0].path, "intro.mp4");
    EXPECT_EQ(Engine::Handheld::PlayedMovies()[0].mode, Engine::FullScreenMovieControlMode::CancelOnInput);

    // The flag has the opposite sense of the argument: disabling water depth sets ForceDisable to
    // true.
    Run("LuaEngine.Util.WaterDepthEnable(false)");
    EXPECT_TRUE(BrixFramework::CustomDepthGen::ForceDisable);
    Run("LuaEngine.Util.WaterDepthEnable(true)");
    EXPECT_FALSE(BrixFramework::CustomDepthGen::ForceDisable);
    // An empty name and nil are both ignored, so the layer from the first call stays.
    Run("LuaEngine.Util.ChangeEffectHideLayer('Level_2')");
    Run("LuaEngine.Util.ChangeEffectHideLayer('')");
    Run("LuaEngine.Util.ChangeEffectHideLayer(nil)");
    EXPECT_EQ(PlayControl::HIDE_LAYER, "Level_2");
    // Puts the static layer name back, since it outlives this test.
    PlayControl::HIDE_LAYER = "Level_1";
    // The counter belongs to the process and may not start at zero, so the test compares it with
    // its earlier value.
    const int before = Engine::Handheld::Vibrations();
    Run("LuaEngine.Util.ShakePhone()");
    EXPECT_EQ(Engine::Handheld::Vibrations(), before + 1);
}

TEST_F(UtilRuntimeTest, GetTypeFindsRegisteredClassesOnly) {
    StartScripts();
    // Comparing with == shows that the lookup returns the same class table that scripts reach by
    // name, not a copy.
    EXPECT_EQ(Text("LuaEngine.LuaHelper.GetType('LuaEngine.Util') == LuaEngine.Util"), "true");
    EXPECT_EQ(Text("LuaEngine.LuaHelper.GetType('Engine.GameObject') == Engine.GameObject"), "true");
    EXPECT_EQ(Text("LuaEngine.LuaHelper.GetType('Engine.NoSuchClass')"), "nil");
    // The name does exist as a Lua global, the string library, so finding a table under a name
    // isn't enough to make it a type.
    EXPECT_EQ(Text("LuaEngine.LuaHelper.GetType('string')"), "nil") << "a plain table is no type";
    EXPECT_THROW(Run("LuaEngine.LuaHelper.GetType()"), Engine::LuaException);
}

TEST_F(UtilRuntimeTest, PrintLuaObjectsListsTheHeldObjects) {
    StartScripts();
    Engine::GameObject::Create("Held");
    // The global keeps the object referenced from Lua, so it is still held when the list is
    // printed.
    Run("Held = Engine.GameObject.Find('Held') LuaEngine.Util.openFPSCounter(true)");
    LogCapture logs;
    Run("LuaEngine.Util.PrintLuaObjects()");
    // Joins the messages because the test doesn't depend on which entry holds the line, and the
    // full text is shown if the search fails.
    std::string text;
    for (const auto& entry : logs.Take()) {
        text += entry.message + "\n";
    }
    EXPECT_NE(text.find("lua object: Engine.GameObject"), std::string::npos) << text;
}

} // namespace
