/*
 * Checks that recorded input plays back as the same input. The main test mixes a replay with live
 * injections, notes in one line per frame what the input queries return, then loads the recorded
 * file and compares the lines. The other test sends single events through Format and Parse, and
 * checks the error texts for a bad escape and an unwritable path.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

class InputRecorderTest : public EngineFixture {
protected:
    // Runs for each test, also for one that wrote no record; removing a file that does not exist
    // is not an error for std::filesystem::remove.
    ~InputRecorderTest() override { std::filesystem::remove(file); }

    // What the frame's input reads, in one line.
    static std::string Seen() {
        // Both runs are compared through this text alone, so input that it does not print could
        // differ unnoticed. A kind of input added to the recorder needs a part here.
        std::ostringstream s;
        s << Input::MousePosition().x << "," << Input::MousePosition().y << " scroll "
          << Input::MouseScrollDelta().y;
        for (const Touch& t : Input::Touches()) {
            s << " f" << t.fingerId << ":" << t.position.x << "," << t.position.y << ":"
              << static_cast<int>(t.phase);
        }
        for (int code : {13, 32, 97, 273, 323, 330}) {
            s << (Input::GetKeyDown(static_cast<KeyCode>(code)) ? " down" + std::to_string(code) : "")
              << (Input::GetKeyUp(static_cast<KeyCode>(code)) ? " up" + std::to_string(code) : "");
        }
        s << " '" << Input::InputString() << "' axis " << Input::GetAxis("Right_4") << " accel "
          << Input::Acceleration().z;
        return s.str();
    }

    // The process id keeps test processes running side by side from writing to the same file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("saltmarch-record-" + std::to_string(::getpid()) + ".replay");
};

} // namespace

// A run fed by a replay and by injections between frames (as the window makes them) records to a file
// that plays back to the same input, frame by frame.
TEST_F(InputRecorderTest, ARecordPlaysBackToTheSameInput) {
    auto replay = InputReplay::Parse("0 touch 4 300 200 began\n"
                                     "2 touch 4 300.5 250.25 moved\n"
                                     "3 touch 4 300.5 250.25 ended\n"
                                     "3 accel 0 0 -1\n");
    ASSERT_TRUE(replay);
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Start(file, &error)) << error;
    replay->Start();
    // Entry i runs just before frame i. The text holds spaces, a hash and a backslash, which need
    // escaping in the file.
    const std::vector<std::function<void()>> live = {
        [] {
            Input::InjectMousePosition({10, 20});
        },
        [] {
            Input::InjectMouseButton(0, true);
            Input::InjectText(" a#b\\c ");
        },
        [] {
            Input::InjectMouseButton(0, false);
            Input::InjectKey(KeyCode::Return, true);
            Input::InjectScroll({0, -120});
        },
        [] {
            Input::InjectKey(KeyCode::Return, false);
            Input::InjectAxis("Right_4", 0.25f);
            Input::InjectText("\b");
        },
        [] { Input::InjectKey(KeyCode::JoystickButton0, true); },
        [] {},
    };
    std::vector<std::string> original;
    for (const auto& inject : live) {
        inject();
        PlayerLoop::RunFrame();
        original.push_back(Seen());
    }
    // The recorder is stopped before the file is loaded again below.
    recorder.Stop();
    replay->Stop();

    // Cycling the fixture by hand separates the two runs, so that the match has to come from the
    // file and not from input still held, such as JoystickButton0, which is pressed and not
    // released.
    TearDown();
    SetUp();
    auto recorded = InputReplay::Load(file, &error);
    ASSERT_TRUE(recorded) << error;
    recorded->Start();
    std::vector<std::string> played;
    for (size_t i = 0; i < live.size(); ++i) {
        PlayerLoop::RunFrame();
        played.push_back(Seen());
    }
    EXPECT_EQ(played, original);
    // The sixth entry injects nothing and the replay ends on frame 3, so the joystick press of
    // frame 4 is the last thing recorded.
    EXPECT_EQ(recorded->LastFrame(), 4);
}

// Each text has something a plain line would lose or misread: outer spaces, a comment sign, a
// backslash, control characters or bytes beyond ASCII. The last one is four characters and must
// not come back as the single letter A.
TEST_F(InputRecorderTest, TextsAndNumbersReadBackAsWritten) {
    for (const std::string text :
         {" lead", "trail ", "#hash", "back\\slash", "\b", "tab\tin", "\xc3\xbc", "\\x41"}) {
        InputEvent e;
        e.frame = 7;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        const std::string line = InputReplay::Format(e);
        auto parsed = InputReplay::Parse(line);
        ASSERT_TRUE(parsed) << line;
        ASSERT_EQ(parsed->Events().size(), 1u) << line;
        EXPECT_EQ(parsed->Events()[0].text, text) << line;
    }
    // The frame is left unset and is written as 0. The float 0.1f must print as "0.1", without the
    // digits of its inexact binary value.
    InputEvent touch;
    touch.kind = InputEvent::Kind::Touch;
    touch.id = 3;
    touch.position = {0.1f, 1079.75f};
    touch.phase = TouchPhase::Canceled;
    EXPECT_EQ(InputReplay::Format(touch), "0 touch 3 0.1 1079.75 canceled");
    std::string error;
    EXPECT_FALSE(InputReplay::Parse("0 text a\\q", &error));
    EXPECT_EQ(error, "line 1: bad text event");
    EXPECT_FALSE(InputRecorder().Start("/no-such-folder/record.replay", &error));
    EXPECT_EQ(error, "cannot write /no-such-folder/record.replay");
}
