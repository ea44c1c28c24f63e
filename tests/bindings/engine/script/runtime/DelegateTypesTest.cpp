/*
 * Covers delegates whose arguments are engine objects, an enum or text. A helper turns a recording
 * script function and a self table into a native delegate, the test calls it with native values,
 * and a Lua condition then inspects the global `got`. Because the self table takes the first slot,
 * the native arguments start at got[2]. Objects are published as globals beforehand so that
 * identity can be compared inside the script.
 */
#include "ScriptFixture.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Texture2D.h"
#include "foundation/DelegateFactory.h"
#include "foundation/web/ResponseCode.h"
#include "render/effects/EffectController.h"

#include <gtest/gtest.h>

namespace {

// Delegates of the object-typed actions, made from a real script function with a self table.
class DelegateTypesTest : public ScriptFixture {
protected:
    // The delegate of a function that stores its self table and arguments in the global `got`.
    template <class Sig> std::function<Sig> Recorder() {
        // The chunk leaves the function at top + 1 and its table at top + 2. Both slots are
        // dropped once the delegate is made, so the delegate must keep its targets alive
        // independently of the stack.
        lua_State* L = state->L();
        const int top = lua_gettop(L);
        EXPECT_EQ(luaL_dostring(L, "return function(...) got = {...} end, {tag = 'self'}"), 0);
        std::function<Sig> d = DelegateFactory::CreateDelegate<Sig>(L, top + 1, top + 2);
        lua_settop(L, top);
        return d;
    }
    template <class T> void SetGlobal(const char* name, T* value) {
        Engine::LuaType<T*>::Push(state->L(), value);
        lua_setglobal(state->L(), name);
    }
    // Anything other than a boolean true counts as failure, including an expression that returns
    // nothing.
    bool Check(const std::string& condition) {
        auto results = state->DoString("return " + condition);
        return !results.empty() && results[0].AsBool() && *results[0].AsBool();
    }
};

} // namespace

TEST_F(DelegateTypesTest, ScriptConstructorsExistUnderTheirTypeNames) {
    for (const char* name : {"Action_Engine_AudioClip", "Action_BrixFramework_EffectController",
                             "Action_RillSDK_ResponseCode_Engine_Texture2D_string"}) {
        // Called with a function alone, the constructor returns that same function, so rawequal
        // confirms both that the name exists under System and that nothing was wrapped.
        EXPECT_TRUE(Check("(function() local f = function() end return rawequal(System." + std::string(name) +
                          "(f), f) end)()"))
            << name;
    }
}

TEST_F(DelegateTypesTest, AudioClipActionPassesTheClipAfterTheSelfTable) {
    auto clip = std::make_shared<Engine::AudioClip>();
    SetGlobal("clip", clip.get());
    Recorder<void(Engine::AudioClip*)>()(clip.get());
    EXPECT_TRUE(Check("got[1].tag == 'self' and rawequal(got[2], clip)"));
    // A null object pointer must reach the script as nil rather than as a wrapper around nothing.
    Recorder<void(Engine::AudioClip*)>()(nullptr);
    EXPECT_TRUE(Check("got[2] == nil"));
}

TEST_F(DelegateTypesTest, EffectControllerActionPassesTheController) {
    auto& effect = Engine::GameObject::Create("fx").AddComponent<BrixFramework::EffectController>();
    SetGlobal("effect", &effect);
    Recorder<void(BrixFramework::EffectController*)>()(&effect);
    EXPECT_TRUE(Check("got[1].tag == 'self' and rawequal(got[2], effect)"));
}

TEST_F(DelegateTypesTest, ResultCodeTextureTextActionPassesAllThree) {
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    SetGlobal("texture", texture.get());
    // The arguments have three different kinds, so a slip in their order or a shift by one slot
    // would fail at least one of the comparisons.
    Recorder<void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view)>()(RillSDK::ResponseCode::FAIL,
                                                                                  texture.get(), "no route");
    EXPECT_TRUE(Check("got[1].tag == 'self' and got[2] == RillSDK.ResponseCode.FAIL and "
                      "rawequal(got[3], texture) and got[4] == 'no route'"));
}
