#include "engine/anim/AnimFieldRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"
#include "support/LuaCases.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/bindings/engine/anim/bind/lua/*_cases.lua with the whole binding registry in a real
// state, over the controller and override controller of fixtures/content packed by our packer; each frame a
// case asks for runs the player loop.

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "anim" / "bind";

// Records the clip events its object receives, by method name and string argument.
class EventRecorder : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    std::string_view TypeName() const override { return "EventRecorder"; }
    std::string calls;

    EventRecorder() {
        for (const char* name : {"footstep", "audio"}) {
            SetHandler(name, [this, n = std::string(name)](const Engine::AnimationEvent& e) {
                calls += (calls.empty() ? "" : ",") + n +
                         (e.stringParameter.empty() ? "" : ":" + e.stringParameter);
            });
        }
    }
};

Engine::AnimatorController* packedController = nullptr;
Engine::AnimatorOverrideController* packedOverride = nullptr;

// A new object with an event recorder and an animator playing the packed controller.
Engine::Animator* MakeAnimator(std::string_view name) {
    Engine::GameObject& go = Engine::GameObject::Create(std::string(name));
    go.AddComponent<EventRecorder>();
    Engine::Animator& a = go.AddComponent<Engine::Animator>();
    a.SetRuntimeAnimatorController(packedController);
    return &a;
}
Engine::RuntimeAnimatorController* Controller() {
    return packedController;
}
Engine::AnimatorOverrideController* PackedOverride() {
    return packedOverride;
}
// The events the animator's object received since the last call, comma separated.
std::string Events(Engine::Animator* a) {
    auto* recorder = a->GetGameObject().GetComponent<EventRecorder>();
    return std::exchange(recorder->calls, "");
}

class AnimatorCases : public FrameworkFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::RenderFieldRegistration::Register();
        Engine::AnimFieldRegistration::Register();
        ASSERT_EQ(RunPacker(kHere / "fixtures" / "content", root / "package"), 0);
        packedController = Load<Engine::AnimatorController>("anim/Hero.controller");
        packedOverride = Load<Engine::AnimatorOverrideController>("anim/Hero.overridecontroller");
        ASSERT_NE(packedController, nullptr);
        ASSERT_NE(packedOverride, nullptr);
        lua.emplace(std::vector<fs::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("Animator", &Engine::LuaFunctionOf<&MakeAnimator>);
                        r.Function("Controller", &Engine::LuaFunctionOf<&Controller>);
                        r.Function("Override", &Engine::LuaFunctionOf<&PackedOverride>);
                        r.Function("Events", &Engine::LuaFunctionOf<&Events>);
                    }));
    }
    void TearDown() override {
        lua.reset();
        packedController = nullptr;
        packedOverride = nullptr;
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        FrameworkFixture::TearDown();
    }

    // The packed asset, from the bundle named after it.
    template <class T> T* Load(std::string_view assetPath) const {
        const std::string lower = Engine::AsciiCase::Lower(assetPath);
        const fs::path bundle = root / "package" / "StreamingAssets" / "bundles" / "Linux" / (lower + ".q");
        Engine::AssetBundle* b = Engine::AssetBundle::LoadFromFile(bundle.string());
        return b != nullptr ? dynamic_cast<T*>(b->LoadAsset(std::string(assetPath))) : nullptr;
    }

    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(AnimatorCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, AnimatorCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
