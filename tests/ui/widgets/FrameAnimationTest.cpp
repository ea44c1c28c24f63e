#include "ui/FrameAnimation.h"

#include "WidgetsFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Clock.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Quern::LoaderFactory;
using Quern::LoaderMode;

// Frames of 0.09 s: a 5 FPS animation steps on every third frame, which tells a dropped remainder (next
// step three frames later) from a kept one (two frames later).
class FrameAnimationTest : public WidgetsFixture {
protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.09));
    }

    FrameAnimation& Anim() {
        auto* anim = dynamic_cast<FrameAnimation*>(Open().GetControl(15, "Anim"));
        if (anim == nullptr) {
            throw std::runtime_error("no frame animation");
        }
        Run("anim = ctrl:GetControl(15, 'Anim')");
        return *anim;
    }

    static std::string Shown(const FrameAnimation& anim) {
        const Engine::Sprite* s = anim.ImageSource ? anim.ImageSource->GetSprite() : nullptr;
        return s != nullptr ? s->Name() : "-";
    }

    static std::vector<LogCapture::Entry> Warnings(LogCapture& log) {
        std::vector<LogCapture::Entry> out;
        for (auto& e : log.Take()) {
            if (e.type == Engine::LogType::Warning) {
                out.push_back(std::move(e));
            }
        }
        return out;
    }

    // The sprite shown after each of `n` frames, joined.
    static std::string Watch(const FrameAnimation& anim, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out += (i > 0 ? " " : "") + Shown(anim);
        }
        return out;
    }
};

TEST_F(FrameAnimationTest, PackedFramesStepOnTheFirstFrameAfterTheirPeriod) {
    FrameAnimation& anim = Anim();
    EXPECT_EQ(anim.FrameCount(), 3);
    EXPECT_EQ(anim.FPS, 5);
    // Auto-play starts forwards when first enabled; frame 0 is not shown until a step reaches it.
    EXPECT_EQ(Watch(anim, 9), "- - f1 f1 f1 f2 f2 f2 f2");
    EXPECT_FALSE(anim.IsPlaying);
    EXPECT_EQ(anim.CurFrame(), 3);

    // Past the end, Play alone steps past the end again; Rewind shows frame 0 at once and plays.
    Run("anim:Play()");
    EXPECT_EQ(Watch(anim, 3), "f2 f2 f2");
    EXPECT_FALSE(anim.IsPlaying);
    Run("anim:Rewind()");
    EXPECT_EQ(Shown(anim), "f0");
    EXPECT_EQ(Watch(anim, 3), "f0 f0 f1");
    // Stop keeps the sprite and resets the index; Play then starts from frame 0.
    Run("anim:Stop()");
    EXPECT_EQ(Watch(anim, 3), "f1 f1 f1");
    Run("anim:Play()");
    EXPECT_EQ(Watch(anim, 3), "f1 f1 f1");
    EXPECT_EQ(anim.CurFrame(), 1);
}

TEST_F(FrameAnimationTest, DirectionAndLoopDecideTheEnds) {
    struct Case {
        const char* name;
        const char* script; // run after one step has shown f1
        std::string frames; // shown over the next nine frames
        bool playing;
        int index;
    };
    const Case cases[] = {
        {"looping forwards wraps to frame 0", "anim.Loop = true", "f1 f1 f2 f2 f2 f0 f0 f0 f1", true, 1},
        {"reverse without loop stops before frame 0", "anim:PlayReverse()", "f1 f1 f0 f0 f0 f0 f0 f0 f0",
         false, -1},
        {"reverse with loop wraps to the last frame", "anim.Loop = true anim:PlayReverse()",
         "f1 f1 f0 f0 f0 f2 f2 f2 f1", true, 1},
        {"pause holds, resume keeps the direction", "anim:PlayReverse() anim:Pause() anim:Resume()",
         "f1 f1 f0 f0 f0 f0 f0 f0 f0", false, -1},
        {"paused frames do not gather time", "anim:Pause()", "f1 f1 f1 f1 f1 f1 f1 f1 f1", false, 1},
        {"a rate of 0 never steps", "anim.FPS = 0", "f1 f1 f1 f1 f1 f1 f1 f1 f1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameAnimation& anim = Anim();
        ASSERT_EQ(Watch(anim, 3), "- - f1");
        Run(c.script);
        EXPECT_EQ(Watch(anim, 9), c.frames);
        EXPECT_EQ(anim.IsPlaying, c.playing);
        EXPECT_EQ(anim.CurFrame(), c.index);
    }
}

TEST_F(FrameAnimationTest, InitSpritsHoldsOneAtlasAndKeepsAFrameForEveryName) {
    FrameAnimation& anim = Anim();
    // A second holder of each atlas shows the animation's references.
    auto coin = LoaderFactory::LoadAtlas("UI/GUIRes/Anim/Coin.png", LoaderMode::Sync);
    auto gem = LoaderFactory::LoadAtlas("UI/GUIRes/Anim/Gem.png", LoaderMode::Sync);
    ASSERT_TRUE(coin->IsSuccess());
    ASSERT_TRUE(gem->IsSuccess());
    // Warnings pass the framework log at level 1 (development builds).
    LuaEngine::GameConst::CurLogLevel = 1;
    LogCapture log;
    Run("anim:InitSprits('Anim/Coin', {'f3', 'nope', 'f0'})");
    EXPECT_EQ(coin->RefCount, 2);
    EXPECT_EQ(anim.FrameCount(), 3);
    auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.find("图片名:nope在图集Anim/Coin中找不到"), std::string::npos)
        << warnings[0].message;
    auto names = Run(R"(
      local f = anim.SpriteFrames
      return f[1].name, f[2], f[3].name, anim.FrameCount)");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(*names[0].AsString(), "f3");
    EXPECT_TRUE(names[1].IsNil());
    EXPECT_EQ(*names[2].AsString(), "f0");
    EXPECT_EQ(*names[3].AsNumber(), 3);

    // The empty frame shows no sprite; the others show theirs.
    Run("anim:Rewind()");
    EXPECT_EQ(Watch(anim, 6), "f3 f3 - - - f0");

    Run("anim:InitSprits('Anim/Gem', {'g1'})");
    EXPECT_EQ(coin->RefCount, 1);
    EXPECT_EQ(gem->RefCount, 2);
    EXPECT_EQ(anim.FrameCount(), 1);
    EXPECT_TRUE(Warnings(log).empty());

    // A script can hand its own list; destroying the animation releases the atlas it holds.
    Run("anim.SpriteFrames = {anim.SpriteFrames[1], anim.SpriteFrames[1]}");
    EXPECT_EQ(anim.FrameCount(), 2);
    Engine::Object::DestroyImmediate(&anim);
    EXPECT_EQ(gem->RefCount, 1);
    LoaderFactory::ReleaseLoader(coin, true);
    LoaderFactory::ReleaseLoader(gem, true);
}

TEST_F(FrameAnimationTest, ScriptSurfaceChecksItsArguments) {
    Anim();
    auto out = Run(R"(
      local ok, err = pcall(function() anim:InitSprits('Anim/Coin') end)
      local ok2, err2 = pcall(function() anim:InitSprits('Anim/Coin', 3) end)
      local ok3, err3 = pcall(function() anim.FrameCount = 2 end)
      anim.FPS = 12.5 anim.Foward = false anim.AutoPlay = true anim.IsPlaying = false
      return ok, ok2, ok3, anim.FPS, anim.Foward, anim.AutoPlay, anim.IsPlaying, anim == ctrl:GetControl(15, 'Anim'))");
    ASSERT_EQ(out.size(), 8u);
    EXPECT_FALSE(*out[0].AsBool());
    EXPECT_FALSE(*out[1].AsBool());
    EXPECT_FALSE(*out[2].AsBool());
    EXPECT_EQ(*out[3].AsNumber(), 12.5);
    EXPECT_FALSE(*out[4].AsBool());
    EXPECT_TRUE(*out[5].AsBool());
    EXPECT_FALSE(*out[6].AsBool());
    EXPECT_TRUE(*out[7].AsBool());
}

} // namespace
