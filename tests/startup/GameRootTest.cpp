/*
 * Runs the root Game component on the demo package, from its creation to a click on the first
 * screen the scripts open. CreateRoot makes the modules at once; RunUntilStarted then steps frames
 * until the start step has run, and one more frame ends the game-start routine. Further tests
 * cover child lookup by path, destruction and the built-in configuration, the last without a
 * fixture. Game::Offline is static, so it is set before a root is made and cleared afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "entity/EntityFactory.h"
#include "entity/ModelFactory.h"
#include "foundation/settings/EngineConfigs.h"
#include "kits/FrameRateCounter.h"
#include "render/BrixShaderModule.h"
#include "scripthost/LuaModule.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/AppEngine.h"
#include "startup/Game.h"
#include "support/FrameworkFixture.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"
#include "world/MovieFactory.h"

#include <chrono>
#include <filesystem>
#include <thread>

using Engine::GameObject;
using Quern::AppEngine;

namespace {

class GameRootTest : public FrameworkFixture {
protected:
    // The demo package: its "Main.lua" and "Logic/Game" let the start sequence run to the end, offline.
    void SetUp() override {
        // Takes the place of the base SetUp, which is not called. The first argument selects a
        // development build; false gives a release build.
        Configure(false, SALTMARCH_BINARY_DIR "/packages/demo");
        Game::Offline = true;
    }

    // Steps frames until the game-start step has run; the binding worker finishes in real time.
    bool RunUntilStarted(Game& game) {
        for (int i = 0; i < 20000 && !game.IsGameStarted(); ++i) {
            Engine::PlayerLoop::RunFrame();
            if (!game.IsGameStarted()) {
                // Without the pause the 20000 frames could be used up before the worker is done;
                // with it the loop allows at least four seconds.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // The result is false when the frames run out, so callers assert on it before they go on.
        return game.IsGameStarted();
    }
    void TearDown() override {
        Game::Offline = false;
        FrameworkFixture::TearDown();
    }
    Game& CreateRoot(bool withSplash = false) {
        GameObject& go = GameObject::Create("Game");
        if (withSplash) {
            GameObject& splash = GameObject::Create("SplashChild");
            // The child is attached before Game is added, so it is in place when the start
            // sequence begins.
            splash.GetTransform().SetParent(&go.GetTransform());
        }
        return go.AddComponent<Game>();
    }
};

} // namespace

TEST_F(GameRootTest, CreationMakesTheModulesAndRunsTheStartSequence) {
    Game& game = CreateRoot();
    // No frame has run yet: the modules, the channel SDK and the bundle directory are ready when
    // AddComponent returns.
    EXPECT_EQ(Quernkit::QkGame::Instance(), &game);
    EXPECT_EQ(game.LuaModuleInstance(), Quernkit::LuaModule::Instance);
    EXPECT_EQ(game.UIModuleInstance(), Quern::UI::UIModule::Instance);
    EXPECT_EQ(game.BrixShaderModuleInstance(), BrixFramework::BrixShaderModule::Instance);
    EXPECT_TRUE(Quern::Movie::MovieFactory::Instance);
    EXPECT_TRUE(Quern::Entity::EntityFactory::Instance);
    EXPECT_TRUE(Quern::Entity::ModelFactory::Instance);
    EXPECT_TRUE(PylonSDK::IsInitialized());
    EXPECT_EQ(Engine::Application::BackgroundLoadingPriority(), Engine::ThreadPriority::High);
    EXPECT_EQ(game.PersistentPath(), Engine::Application::PersistentDataPath() + "/bundles/linux/");
    EXPECT_TRUE(std::filesystem::is_directory(game.PersistentPath()));

    AppEngine* ae = AppEngine::EngineInstance();
    ASSERT_NE(ae, nullptr);
    EXPECT_EQ(&ae->GetGameObject(), &game.GetGameObject());
    EXPECT_EQ(ae->AppEntry(), &game);
    ASSERT_TRUE(RunUntilStarted(game));
    // IsGameStarted turns true before IsInited does, so waiting for the first is not enough where
    // the engine has to be ready.
    EXPECT_FALSE(ae->IsInited());
    Engine::PlayerLoop::RunFrame();
    EXPECT_TRUE(ae->IsInited()) << "the game-start routine ends one frame later";
    EXPECT_EQ(game.GetGameObject().GetComponent<Kits::FrameRateCounter>(), nullptr) << "release build";
}

TEST_F(GameRootTest, SplashChildIsDestroyedAtGameStart) {
    Game& game = CreateRoot(true);
    // The Ref turns empty once its object is destroyed; a plain pointer would dangle and could not
    // be tested.
    Engine::Ref<GameObject> splash(&game.GetTransform().Find("SplashChild")->GetGameObject());
    ASSERT_TRUE(RunUntilStarted(game));
    // Destroyed at the end of the frame in which the game-start step ran.
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(splash);
}

TEST_F(GameRootTest, DevelopmentBuildAddsTheFrameRateCounter) {
    // SetUp has already configured a release build, so the framework is taken down and configured
    // again. The qualified call passes over this fixture's own TearDown, which keeps Game::Offline
    // true.
    FrameworkFixture::TearDown();
    Configure(true, SALTMARCH_BINARY_DIR "/packages/demo");
    Game& game = CreateRoot();
    auto* counter = game.GetGameObject().GetComponent<Kits::FrameRateCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->counterSpacing, 1);
    EXPECT_FLOAT_EQ(counter->fpsUpdateInterval, 1.0f);
    EXPECT_FALSE(counter->deviceInfoEnabled);
    EXPECT_FALSE(counter->memoryEnabled);
    EXPECT_TRUE(AppEngine::IsDebugBuild());
    // At about 30 frames a second, 31 frames cover the one-second update interval, so the counter
    // has a value to show.
    for (int i = 0; i < 31; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_NEAR(counter->LastFps(), 30.0f, 0.5f);
}

TEST_F(GameRootTest, ChildByNameFindsOrMakesOneChild) {
    Game& game = CreateRoot();
    Engine::Transform& made = game.GetChildByName("ChunkRoot");
    EXPECT_EQ(made.Parent(), &game.GetTransform());
    EXPECT_EQ(&game.GetChildByName("ChunkRoot"), &made);
    // Counted while "ChunkRoot" exists. The same count at the end of the test shows that deeper
    // segments hang below it and not beside it.
    int children = game.GetTransform().ChildCount();
    game.GetChildByName("ChunkRoot");
    EXPECT_EQ(game.GetTransform().ChildCount(), children);

    // A path makes its missing segments, reusing those that exist.
    Engine::Transform& leaf = game.GetChildByName("ChunkRoot/Near/Tile");
    EXPECT_EQ(leaf.GetGameObject().Name(), "Tile");
    ASSERT_NE(leaf.Parent(), nullptr);
    EXPECT_EQ(leaf.Parent()->GetGameObject().Name(), "Near");
    EXPECT_EQ(leaf.Parent()->Parent(), &made);
    EXPECT_EQ(&game.GetChildByName("ChunkRoot/Near/Tile"), &leaf);
    EXPECT_EQ(game.GetTransform().ChildCount(), children);
}

TEST_F(GameRootTest, DestructionClosesTheScriptModule) {
    Game& game = CreateRoot();
    // Taken before the destruction, because `game` is a reference to a component that is gone
    // after the next frame.
    auto lua = game.LuaModuleInstance();
    Engine::Object::Destroy(&game.GetGameObject());
    Engine::PlayerLoop::RunFrame();
    EXPECT_TRUE(lua->IsClosed());
}

TEST(EngineConfigsTest, BuiltInConfiguration) {
    EXPECT_EQ(AppEngine::GetConfig(Quern::QuernDefaultConfigs::StreamingBundlesFolderName), "bundles");
    EXPECT_EQ(AppEngine::GetConfig(Quern::QuernDefaultConfigs::AssetBundleExt), ".q");
    EXPECT_EQ(AppEngine::GetConfig("Quern.Setting", "SettingResourcesPath"), "Setting");
    EXPECT_EQ(AppEngine::GetConfig("Quernkit.I18N", "I18NLanguages"), "zh_CN,en_US");
    // Through AppEngine a missing key or section gives nullopt, with the flag true in one case and
    // false in the other. The same flag set to true on EngineConfigs makes the lookups below
    // throw.
    EXPECT_EQ(AppEngine::GetConfig("Quern", "NoSuchKey", true), std::nullopt);
    EXPECT_EQ(AppEngine::GetConfig("NoSection", "Key", false), std::nullopt);
    // Without a forced reload the same object comes back, so references to it stay good between
    // such calls.
    EXPECT_EQ(&AppEngine::PreloadConfigs(false), &AppEngine::PreloadConfigs(false));

    Quern::EngineConfigs custom("[Quern]\nAssetBundleExt = .zip\n");
    EXPECT_EQ(custom.GetConfig("Quern", "AssetBundleExt", false), ".q") << "the argument is not used";
    try {
        custom.GetConfig("Nope", "k", true);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The section is looked up before the key, so this message names the section alone; the
        // one for a missing key names both.
        EXPECT_STREQ(e.what(), "Not found section from ini config: Nope");
    }
    try {
        custom.GetConfig("Quern", "k", true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not found section:`Quern`, key:`k` config");
    }
}

// The demo's first screen is a window its scripts open; a click through the event system reaches the
// script function bound to the button.
TEST_F(GameRootTest, DemoFirstScreenIsAScriptWindowClickedThroughTheEventSystem) {
    using Quern::UI::UIModule;
    Game& game = CreateRoot();
    ASSERT_TRUE(RunUntilStarted(game));
    Engine::PlayerLoop::RunFrame();
    Quern::UI::UIController* menu = nullptr;
    for (const auto& [id, state] : UIModule::Instance->UIDict) {
        // The scripts open the window, so the test finds it by its prefab path and not by an id.
        if (state->PrefabPath == "Demo/MainMenu") {
            menu = state->Controller.Get();
        }
    }
    ASSERT_NE(menu, nullptr);
    auto* status = menu->GetControl<Engine::Text>("TextStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetText(), "Version 1");

    const auto corners = Engine::RectTransform::Of(*menu->FindGameObject("BtnPlay")).GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (0, 0) and (200,
    // 50) give (100, 25). The camera turns it into the screen position that the injected mouse
    // uses.
    const Engine::Vector3 screen =
        UIModule::Get2DCamera()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    // Moving, pressing and releasing get a frame of their own, so the event system sees them one
    // after the other. The second round shows that the button was let go properly and that the
    // script keeps its count.
    for (int click = 1; click <= 2; ++click) {
        Engine::Input::InjectMousePosition({screen.x, screen.y});
        Engine::PlayerLoop::RunFrame();
        Engine::Input::InjectMouseButton(0, true);
        Engine::PlayerLoop::RunFrame();
        Engine::Input::InjectMouseButton(0, false);
        Engine::PlayerLoop::RunFrame();
        EXPECT_EQ(status->GetText(), "Play pressed " + std::to_string(click) + " time(s)");
    }
}
