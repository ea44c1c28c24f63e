/*
 * Checks acceleration and axis input, both injected directly and fed by a parsed replay. An
 * injected value waits for the next frame, then holds until another replaces it; the replay
 * follows the same path, with its text lines naming the frame for each value.
 */
#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class AccelerometerReplayTest : public EngineFixture {};

TEST_F(AccelerometerReplayTest, InjectedReadingsHoldUntilTheNextOne) {
    EXPECT_EQ(Input::Acceleration(), Vector3::Zero());
    Input::InjectAcceleration({0, 0, -1});
    Input::InjectAxis("Right_4", 0.5f);
    EXPECT_EQ(Input::Acceleration(), Vector3::Zero()); // takes effect with the next frame
    Frames(1);
    EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, -1));
    EXPECT_FLOAT_EQ(Input::GetAxis("Right_4"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Right_5"), 0);
    Frames(2);
    EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, -1));
    EXPECT_FLOAT_EQ(Input::GetAxis("Right_4"), 0.5f);
}

// Replay frames count from 0 after Start, so the reading pushed at index i belongs to frame i. The
// shake of frame 2 shows at indexes 2 and 3, until frame 4 replaces it. The last event is on frame
// 4, so playback has ended after six frames.
TEST_F(AccelerometerReplayTest, TheReplayFeedsReadingsOnTheirFrames) {
    std::string error;
    auto replay = InputReplay::Parse("0 accel 0 0 -1\n"
                                     "2 accel 1.5 -0.25 -1 # a shake\n"
                                     "2 axis Right_4 -1\n"
                                     "4 accel 0 0 -1\n",
                                     &error);
    ASSERT_TRUE(replay) << error;
    replay->Start();
    std::vector<Vector3> readings;
    std::vector<float> axis;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        readings.push_back(Input::Acceleration());
        axis.push_back(Input::GetAxis("Right_4"));
    }
    const Vector3 rest{0, 0, -1};
    const Vector3 shake{1.5f, -0.25f, -1};
    EXPECT_EQ(readings, (std::vector<Vector3>{rest, rest, shake, shake, rest, rest}));
    EXPECT_EQ(axis, (std::vector<float>{0, 0, -1, -1, -1, -1}));
    EXPECT_FALSE(replay->IsPlaying());
}

TEST_F(AccelerometerReplayTest, MalformedLinesNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 accel 0 0 -1\n1 accel 1 2\n", "line 2: bad accel event"},
        {"0 accel 1 2 3 4\n", "line 1: bad accel event"},
        {"# comment\n\n0 accel nan 0 0\n", "line 3: bad accel event"},
        {"0 axis Right_4\n", "line 1: bad axis event"},
        {"0 axis Right_4 fast\n", "line 1: bad axis event"},
        {"0 touch 1 10 10 began extra\n", "line 1: bad touch event"},
        {"0 accel 0 0 -1\n1 shake\n", "line 2: unknown event 'shake'"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputReplay::Parse(text, &error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

} // namespace
