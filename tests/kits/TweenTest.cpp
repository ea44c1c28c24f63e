#include "kits/Tween.h"

#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TweenTest : public EngineFixture {
protected:
    void TearDown() override {
        Tween::KillAll();
        EngineFixture::TearDown();
    }
};

TEST_F(TweenTest, StepsLinearlyFromTheNextFrameAndEndsOnTheEndValue) {
    std::vector<float> seen;
    auto t = Tween::To(0, 3, 0.1f, [&](float v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1, 1e-4);
    Frames(4);
    EXPECT_EQ(seen.back(), 3);
    EXPECT_LE(seen.size(), 4u);
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
    float a = -1;
    float b = -1;
    auto ta = Tween::To(0, 1, 1, [&](float v) { a = v; });
    auto tb = Tween::To(0, 1, 1, [&](float v) { b = v; });
    Frames(15);
    ta->Kill();
    tb->Kill(true);
    Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_EQ(b, 1);

    // Scaled time: a paused clock holds the value.
    Engine::Time::SetTimeScale(0);
    auto tc = Tween::To(0, 1, 1, [&](float v) { a = v; });
    Frames(10);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(tc->IsPlaying());
}

} // namespace
