/*
 * Feeds Lua case scripts to a script state that has, besides the framework's bindings, a few
 * native helpers: one builds an object full of widget components, others set up or query shadows,
 * and two report how much the sound and effect factories hold. SetUp builds that state on top of
 * the services and each case then runs in it. TearDown goes the other way: the script state, the
 * factory singletons, then the services.
 */
#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityFactory.h"
#include "entity/ModelAux.h"
#include "entity/ModelFactory.h"
#include "render/shadow/ShadowReceiverController.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"
#include "support/ServicesFixture.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "widgets/BulletScreen.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/TextNumberJumper.h"
#include "world/MovieFactory.h"
#include "world/WordPuzzleLogic.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/widgets/lua/*_cases.lua against the services package (sounds and effect
// templates), with the whole binding registry in a real state; each frame a case asks for runs the player
// loop.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "widgets";

// An object carrying one of each widget component.
Engine::GameObject* Widgets() {
    Engine::GameObject& go = Engine::GameObject::Create("Widgets");
    go.AddComponent<BrixFramework::BulletScreen>();
    go.AddComponent<Quern::UI::NumberKeyboard>();
    go.AddComponent<Quern::UI::MsgMovePool>();
    go.AddComponent<Quern::UI::TextNumberJumper>();
    go.AddComponent<GamePlay::WordPuzzleLogic>();
    go.AddComponent<ScrollRectLoopVertical>();
    go.AddComponent<ScrollRectLoopHorizontal>();
    go.AddComponent<BrixFramework::ModelAux>();
    return &go;
}

// The path is assigned once AddComponent has returned, so anything the controller does while it is
// being added sees the default path.
void MakeShadowController() {
    Engine::GameObject::Create("ShadowScene")
        .AddComponent<BrixFramework::Shadow::ShadowReceiverController>()
        .FastReceiverPath = "Shadows/Receiver.prefab";
}

// False stands for two states: no current controller, or one that is not using the shadow
// receiver.
bool FastShadowOn() {
    auto* current = BrixFramework::Shadow::ShadowReceiverMgr::currController.Get();
    return current != nullptr && current->isUsingShadowReceiver;
}

class BindingCases : public ServicesFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        lua.emplace(
            std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
            BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                r.Function("Widgets", &Engine::LuaFunctionOf<&Widgets>);
                r.Function("MakeShadowController", &Engine::LuaFunctionOf<&MakeShadowController>);
                r.Function("FastShadowOn", &Engine::LuaFunctionOf<&FastShadowOn>);
                r.Function("CachedCount", &Engine::LuaFunctionOf<&BrixFramework::AudioFactory::CachedCount>);
                r.Function("PooledCount", &Engine::LuaFunctionOf<&BrixFramework::EffectFactory::PooledCount>);
            }));
    }

    void TearDown() override {
        // The script state goes first, while the factories its scripts may have used still exist.
        lua.reset();
        Quern::Entity::EntityFactory::Instance.reset();
        Quern::Entity::ModelFactory::Instance.reset();
        Quern::Movie::MovieFactory::Instance.reset();
        // This flag is static and outlives the instance, so a case that switches it off would
        // otherwise change the cases after it.
        Quern::Movie::MovieFactory::IsAsyc = true;
        ServicesFixture::TearDown();
    }

    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(BindingCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// Find picks the files by their suffix, so a new file ending in _cases.lua needs no edit here.
INSTANTIATE_TEST_SUITE_P(Lua, BindingCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
