/*
 * Exercises script-side delegate constructors and the conversion between script functions and C++
 * callables in both directions. Scripts build delegates into globals, the fixture turns those
 * globals into native delegates, and native code calls them directly, through the touch-up event
 * or through a playing audio source. The script functions record what they received in globals,
 * which later conditions inspect. A constructor given only a function hands that function back,
 * while one given a table as well produces a new function that passes the table first.
 */
#include "ScriptFixture.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/lua/Engine_AudioClip_PCMReaderCallbackWrap.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PlayerLoop.h"
#include "engine/script/LuaException.h"
#include "entity/AnimationFactory.h"
#include "foundation/DelegateFactory.h"
#include "kits/touch/Gesture.h"
#include "kits/touch/TouchGestures.h"

#include <gtest/gtest.h>

namespace {

// Delegates of the clip streaming callbacks, the animation loader, the day/night change and the gesture's
// touch-up made by the script constructors of a real state.
class DelegateConstructorsTest : public ScriptFixture {
protected:
    void Run(const std::string& chunk) { state->DoString(chunk); }
    // Evaluates a Lua expression. A missing result or a value that is not a boolean counts as
    // failure, so a condition that ends in nil cannot pass by accident.
    bool Check(const std::string& condition) {
        auto results = state->DoString("return " + condition);
        return !results.empty() && results[0].AsBool() && *results[0].AsBool();
    }
    // The C++ delegate of the script value in global `name`.
    template <class F> F Global(const char* name) {
        lua_State* L = state->L();
        // The global is pushed, converted from the top of the stack and popped again, leaving the
        // stack balanced. The returned delegate has to work without that stack slot, since callers
        // invoke it after the pop.
        lua_getglobal(L, name);
        F f = Engine::LuaType<F>::Check(L, -1);
        lua_pop(L, 1);
        return f;
    }
};

TEST_F(DelegateConstructorsTest, ConstructorsGiveTheFunctionAloneOrBoundToItsTable) {
    for (const char* name :
         {"Engine.AudioClip.PCMReaderCallback", "Engine.AudioClip.PCMSetPositionCallback",
          "BrixFramework.DayNightChangedEvent", "Quern.Entity.AnimationFactory.loadAnimDelgate",
          "TouchKit.Gesture.Gesture.TouchUpHandler"}) {
        const std::string ctor(name);
        // `d` must be the very function passed in, whereas `e`, made with a table, must still be a
        // function but a different one.
        EXPECT_TRUE(
            Check("(function() local f = function() end local d, e = " + ctor + "(f), " + ctor +
                  "(f, {}) return rawequal(d, f) and type(e) == 'function' and not rawequal(e, f) end)()"))
            << name;
        EXPECT_THROW(Run(ctor + "(42)"), Engine::LuaException) << name;
    }
}

TEST_F(DelegateConstructorsTest, IntegerDelegatesPassTheValueAfterTheSelfTable) {
    for (const char* name :
         {"Engine.AudioClip.PCMSetPositionCallback", "BrixFramework.DayNightChangedEvent"}) {
        const std::string ctor(name);
        // `got` is cleared on each pass so that a leftover from the previous constructor cannot
        // satisfy the checks.
        Run("got = nil plain = " + ctor + "(function(v) got = {v} end) bound = " + ctor +
            "(function(self, v) got = {self.tag, v} end, {tag = 'self'})");
        Global<std::function<void(int)>>("plain")(7);
        // The empty second slot shows that an unbound function receives the integer alone, with no
        // self value in front of it.
        EXPECT_TRUE(Check("got[1] == 7 and got[2] == nil")) << name;
        Global<std::function<void(int)>>("bound")(3);
        EXPECT_TRUE(Check("got[1] == 'self' and got[2] == 3")) << name;
    }
}

TEST_F(DelegateConstructorsTest, AnimationLoaderPassesTheClip) {
    using Loaded = Quern::Entity::AnimationFactory::loadAnimDelgate;
    auto clip = std::make_shared<Engine::AnimationClip>(2.0f);
    // The clip is stored as a global first, so the script can test with rawequal that the delegate
    // delivers the same script object and not a second wrapper around the same clip.
    Engine::LuaType<Engine::AnimationClip*>::Push(state->L(), clip.get());
    lua_setglobal(state->L(), "clip");
    Run("got = nil plain = Quern.Entity.AnimationFactory.loadAnimDelgate(function(c) got = {c} end) "
        "bound = Quern.Entity.AnimationFactory.loadAnimDelgate(function(self, c) got = {self.tag, c} end, "
        "{tag = 'self'})");
    Global<Loaded>("plain")(clip.get());
    EXPECT_TRUE(Check("rawequal(got[1], clip)"));
    Global<Loaded>("bound")(clip.get());
    EXPECT_TRUE(Check("got[1] == 'self' and rawequal(got[2], clip)"));
}

TEST_F(DelegateConstructorsTest, TouchUpHandlersReceiveTheRecordAndAreRemovedByTheirFunction) {
    using TouchKit::Gesture::TouchGestures;
    using Handler = TouchKit::Gesture::Gesture::TouchUpHandler;
    // The touch-up event is reached through static functions, so handlers left from elsewhere are
    // cleared before the number of calls is counted.
    TouchGestures::Reset();
    Run(R"(
        got = {}
        onUp = function(g) got[#got + 1] = {g.fingerIndex, g.position.x, g.swipeLength} end
        handler = TouchKit.Gesture.Gesture.TouchUpHandler(onUp)
        again = TouchKit.Gesture.Gesture.TouchUpHandler(onUp)
        bound = TouchKit.Gesture.Gesture.TouchUpHandler(function(self, g) got[#got + 1] = {self.tag} end,
                                                        {tag = 'self'})
    )");
    // The order of adding decides the order of the records: `handler` writes got[1] and `bound`
    // writes got[2].
    TouchGestures::TouchUp().Add(Global<Handler>("handler"));
    TouchGestures::TouchUp().Add(Global<Handler>("bound"));
    auto record = std::make_shared<TouchKit::Gesture::Gesture>();
    record->fingerIndex = 4;
    record->position = {12, 0};
    record->swipeLength = 2.5f;
    TouchGestures::RaiseTouchUp(record);
    EXPECT_TRUE(Check("#got == 2 and got[1][1] == 4 and got[1][2] == 12 and got[1][3] == 2.5 and "
                      "got[2][1] == 'self'"));
    // A handler made again from the same function is the same handler; a bound one is itself.
    EXPECT_TRUE(TouchGestures::TouchUp().Remove(Global<Handler>("again")));
    // `bound` was converted once for Add and is converted again here; the two native delegates
    // must compare equal for the removal to succeed.
    EXPECT_TRUE(TouchGestures::TouchUp().Remove(Global<Handler>("bound")));
    // False because removing `again` already took this handler out, both having been made from
    // `onUp`.
    EXPECT_FALSE(TouchGestures::TouchUp().Remove(Global<Handler>("handler")));
    TouchGestures::RaiseTouchUp(record);
    // The count stays at two, so neither handler ran on the second raise.
    EXPECT_TRUE(Check("#got == 2"));
}

TEST_F(DelegateConstructorsTest, PlayingSourceFillsStreamedBlocksFromTheScript) {
    // Each sample encodes where it came from: the whole part is the number of the reader call and
    // the fraction is the 1-based index divided by 10000. A value of 2.0006 is thus the sixth
    // sample of the second block.
    Run(R"(
        streamer = {blocks = 0, positions = {}}
        function streamer:read(data)
            self.blocks = self.blocks + 1
            for i = 1, #data do data[i] = self.blocks + i / 10000 end
        end
        function streamer:seek(position) self.positions[#self.positions + 1] = position end
        reader = Engine.AudioClip.PCMReaderCallback(streamer.read, streamer)
        seek = Engine.AudioClip.PCMSetPositionCallback(streamer.seek, streamer)
    )");
    auto scriptReader = Global<Engine::AudioClip::PCMReaderCallback>("reader");
    std::vector<std::vector<float>> blocks;
    constexpr int frames = 4000;
    auto clip = Engine::AudioClip::Create(
        "tone", frames, 2, 48000, true,
        [&](std::span<float> data) {
            // The script fills the span first and the result is copied afterwards, because the
            // span only borrows the player's buffer for the duration of the call.
            scriptReader(data);
            blocks.emplace_back(data.begin(), data.end());
        },
        Global<std::function<void(int)>>("seek"));
    ASSERT_TRUE(clip);

    auto& source = Engine::GameObject::Create("speaker").AddComponent<Engine::AudioSource>();
    source.clip = clip;
    source.Play();
    // Play asks for the first block immediately, before any frame has run.
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].size(), size_t{2 * Engine::AudioSource::StreamBlockFrames});
    EXPECT_FLOAT_EQ(blocks[0][0], 1.0001f);
    // Index 2047 is Lua index 2048 in the first block, giving 1 + 2048 / 10000 = 1.2048.
    EXPECT_FLOAT_EQ(blocks[0][2047], 1.2048f);

    // 1/30 s at 48 kHz reaches frame 1600: the block starting at frame 1024 is asked for.
    Engine::PlayerLoop::RunFrame();
    Engine::PlayerLoop::RunFrame();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_FLOAT_EQ(blocks[1][5], 2.0006f);

    // 1/16 s is frame 3000; the last block holds only the 1000 frames left in the clip.
    source.SetTime(0.0625f);
    // Only the start and the explicit jump are reported as positions. Moving on to the block at
    // frame 1024 during playback must not add an entry.
    EXPECT_TRUE(
        Check("#streamer.positions == 2 and streamer.positions[1] == 0 and streamer.positions[2] == 3000"));
    EXPECT_EQ(blocks.back().size(), size_t{2 * (frames - 3000)});
    // The last block has 2 * 1000 = 2000 samples, so its final fraction is 2000 / 10000 = 0.2,
    // added to the number of the latest reader call.
    EXPECT_FLOAT_EQ(blocks.back().back(), static_cast<float>(blocks.size()) + 0.2f);
    // The script's own counter must agree with the copies made in C++, meaning that no reader call
    // went unrecorded.
    EXPECT_TRUE(Check("streamer.blocks == " + std::to_string(blocks.size())));
}

TEST_F(DelegateConstructorsTest, ReaderErrorReachesThePlayerAndLeavesTheStackAsItWas) {
    Run("reader = Engine.AudioClip.PCMReaderCallback(function(data) error('no samples') end)");
    auto clip = Engine::AudioClip::Create("broken", 100, 1, 8000, true,
                                          Global<Engine::AudioClip::PCMReaderCallback>("reader"));
    auto& source = Engine::GameObject::Create("speaker").AddComponent<Engine::AudioSource>();
    source.clip = clip;
    // Taken just before the call, so that anything the failing reader leaves on the Lua stack
    // shows up as a difference afterwards.
    const int top = lua_gettop(state->L());
    EXPECT_THROW(source.Play(), Engine::LuaException);
    EXPECT_EQ(lua_gettop(state->L()), top);
}

TEST_F(DelegateConstructorsTest, NativeReaderFillsTheListAScriptPasses) {
    // Adding to the samples instead of overwriting them makes the test depend on the list's values
    // being copied in as well as out: the third entry becomes 10 + 2 = 12.
    Engine::AudioClip::PCMReaderCallback reader = [](std::span<float> data) {
        for (size_t k = 0; k < data.size(); ++k) {
            data[k] += static_cast<float>(k);
        }
    };
    Engine::LuaType<Engine::AudioClip::PCMReaderCallback>::Push(state->L(), reader);
    lua_setglobal(state->L(), "fill");
    EXPECT_TRUE(Check("(function() local t = {10, 10, 10} fill(t) return t[1] == 10 and t[3] == 12 end)()"));
    EXPECT_THROW(Run("fill(5)"), Engine::LuaException);
}

} // namespace
