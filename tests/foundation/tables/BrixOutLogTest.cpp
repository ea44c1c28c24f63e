/*
 * Feeds the log board with engine messages, direct calls and widget clicks, then compares three
 * outputs: the in-memory records, the displayed text and the dated file. The clock is pinned
 * before a board exists, so the file name can be predicted. Records are static and outlive a test
 * step until the board is cleared or destroyed. Most tests destroy the board before they read the
 * file, since destruction writes out what is still pending. A second fixture puts the board into a
 * widget tree and adds the component last, after the objects it drives.
 */
#include "foundation/log/BrixOutLog.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Slider.h"
#include "foundation/AtomicFile.h"
#include "foundation/loaders/QResourceModule.h"
#include "support/FrameworkFixture.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sstream>

using BrixFramework::BrixOutLog;

namespace {

class BrixOutLogTest : public FrameworkFixture {
protected:
    // Pins the wall clock to 7 March 2024, 09:05:30. tm_year counts from 1900 and tm_mon from 0,
    // so month 2 here becomes the 3 in the file name. mktime reads the fields as local time, which
    // keeps the expected 9h_5m the same in each time zone.
    void SetUp() override {
        FrameworkFixture::SetUp();
        std::tm local{};
        local.tm_year = 2024 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 7;
        local.tm_hour = 9;
        local.tm_min = 5;
        local.tm_sec = 30;
        // A negative value lets mktime work out whether daylight saving applies on that day.
        local.tm_isdst = -1;
        auto at = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // The time is captured by value, so the clock stands still while frames run, and two
        // boards made in one test get the same file name.
        Engine::SystemClock::SetSource([at] { return at; });
    }
    // No frame runs here. The tests write messages right after this call, so the board has to be
    // listening by the time AddComponent returns.
    BrixOutLog& MakeBoard() { return Engine::GameObject::Create("LogBoard").AddComponent<BrixOutLog>(); }
    // Month, day, hour and minute are not padded with zeros. The doubled slashes are the reason
    // the path test compares lexically normal forms rather than raw strings.
    std::filesystem::path ExpectedFile() const {
        return Quern::QResourceModule::GetAppDataPath() + "//log//console/console_log_2024_3_7__9h_5m.log";
    }
};

// Four messages give three records. A message equal to AudioListenerMessage is dropped, while the
// same text with one trailing space is kept, so the filter compares the whole text and not a
// prefix.
TEST_F(BrixOutLogTest, WritesEveryEngineMessageToTheDatedFile) {
    BrixOutLog& board = MakeBoard();
    EXPECT_EQ(std::filesystem::path(board.LogFilePath()).lexically_normal(),
              ExpectedFile().lexically_normal());
    Engine::Log::Write(Engine::LogType::Warning, "low memory", "at Frame()");
    Engine::Log::Write(Engine::LogType::Exception, "boom", "");
    Engine::Log::Write(Engine::LogType::Log, std::string(BrixOutLog::AudioListenerMessage));
    Engine::Log::Write(Engine::LogType::Log, std::string(BrixOutLog::AudioListenerMessage) + " ");
    // The records hold type and message only; the stack text "at Frame()" shows up in the file
    // alone.
    EXPECT_EQ(BrixOutLog::LogRecords(),
              (std::vector<std::string>{"[[Warning] low memory", "[[Exception] boom",
                                        "[[Log] " + std::string(BrixOutLog::AudioListenerMessage) + " "}));
    // Destruction empties the static records and completes the file, so the file is read after
    // this line.
    Engine::Object::DestroyImmediate(&board.GetGameObject());
    EXPECT_TRUE(BrixOutLog::LogRecords().empty());
    // The file opens with the UTF-8 byte order mark. Each engine entry is the message, the stack,
    // "#END" and a blank line; an empty stack still takes its own line, which gives "boom" two
    // line breaks before "#END".
    EXPECT_EQ(Quern::AtomicFile::Read(ExpectedFile()),
              "\xEF\xBB\xBF[[Warning] low memory\nat Frame()\n#END\n\n[[Exception] boom\n\n#END\n\n"
              "[[Log] " +
                  std::string(BrixOutLog::AudioListenerMessage) + " \n\n#END\n\n");
    // Nothing arrives after destruction.
    Engine::Log::Write(Engine::LogType::Log, "late");
    EXPECT_TRUE(BrixOutLog::LogRecords().empty());
}

// The fixed clock gives both boards the same path. The second board starts the file over instead
// of appending, so only its own entry and a single byte order mark remain.
TEST_F(BrixOutLogTest, ANewRunInTheSameMinuteReplacesTheFile) {
    BrixOutLog& first = MakeBoard();
    Engine::Log::Write(Engine::LogType::Log, "first run");
    Engine::Object::DestroyImmediate(&first.GetGameObject());
    BrixOutLog& second = MakeBoard();
    Engine::Log::Write(Engine::LogType::Log, "second run");
    Engine::Object::DestroyImmediate(&second.GetGameObject());
    EXPECT_EQ(Quern::AtomicFile::Read(ExpectedFile()), "\xEF\xBB\xBF[[Log] second run\n\n#END\n\n");
}

TEST_F(BrixOutLogTest, FlushesAfterTwoSecondsOfRealTime) {
    MakeBoard();
    Engine::Log::Write(Engine::LogType::Log, "kept");
    // In this fixture 45 frames measure 1.5 seconds elsewhere, or 30 frames a second, so 61 frames
    // come to about 2.03 seconds, just past the flush interval. The board is still alive, so the
    // text can't come from the write at destruction.
    for (int i = 0; i < 61; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_NE(Quern::AtomicFile::Read(ExpectedFile()).find("[[Log] kept\n"), std::string::npos);
}

// getline gives no extra empty line after a final line break, so "a\nb\n" yields two lines and the
// count equals the number of one-line records.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One rule fits all five rows: start at slider times count, but no later than count minus 15 and
// no earlier than 0, and show up to 30 records. With 100 records, 0.5 starts at 50 and ends at 79,
// while 1.0 is held back to 85 and ends at 99. With 10 records the limit is negative, so the
// window starts at 0.
TEST_F(BrixOutLogTest, BoardShowsAWindowOfRecords) {
    BrixOutLog& board = MakeBoard();
    struct Case {
        int records;
        float slider;
        int first, last;
    } cases[] = {
        {10, 0.8f, 0, 9}, {100, 0.5f, 50, 79}, {100, 1.0f, 85, 99}, {100, 0.0f, 0, 29}, {15, 1.0f, 0, 14}};
    for (const auto& c : cases) {
        // The records are static and would otherwise carry over from the previous case and shift
        // the window.
        board.ClearLogBoard();
        for (int i = 0; i < c.records; ++i) {
            board.HandleLog(std::string("r").append(std::to_string(i)), "", Engine::LogType::Log);
        }
        board.DisplayLogText(c.slider);
        auto lines = Lines(board.LogText());
        // A fatal check, because front() and back() on an empty vector are undefined.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.last - c.first + 1)) << c.records << " at " << c.slider;
        EXPECT_EQ(lines.front(), "[[Log] r" + std::to_string(c.first));
        EXPECT_EQ(lines.back(), "[[Log] r" + std::to_string(c.last));
    }
    board.ClearLogBoard();
    EXPECT_EQ(board.LogText(), "");
}

// An entry turns red for the Error type, and also for a warning whose text holds the word
// EXCEPTION in capitals. Notes from LogError join the same board with a single opening bracket.
// The closing tag comes before the line break, so each entry stays on one line.
TEST_F(BrixOutLogTest, ErrorsAndExceptionsShowInRed) {
    BrixOutLog& board = MakeBoard();
    board.HandleLog("plain", "", Engine::LogType::Log);
    board.HandleLog("bad", "", Engine::LogType::Error);
    board.HandleLog("An EXCEPTION text", "", Engine::LogType::Warning);
    BrixOutLog::LogError("note");
    board.DisplayLogText(0);
    EXPECT_EQ(board.LogText(),
              "[[Log] plain\n<color=\"red\">[[Error] bad</color>\n"
              "<color=\"red\">[[Warning] An EXCEPTION text</color>\n<color=\"red\">[Error] note</color>\n");
}

TEST_F(BrixOutLogTest, BoardStartsHiddenAndToggles) {
    BrixOutLog& board = MakeBoard();
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(board.IsBoardShown());
    // The record is stored while the board is hidden, but the text isn't rebuilt until the toggle
    // shows it. This board has no widgets, so the state and text must work without them.
    board.HandleLog("x", "", Engine::LogType::Log);
    EXPECT_EQ(board.LogText(), "");
    board.ToggleLogBoard();
    EXPECT_TRUE(board.IsBoardShown());
    EXPECT_EQ(board.LogText(), "[[Log] x\n");
    board.ToggleLogBoard();
    EXPECT_FALSE(board.IsBoardShown());
}

// The board as a template builds it: a canvas holding the board with its panel, text, slider and buttons.
class BrixOutLogBoardTest : public BrixOutLogTest {
protected:
    // The component goes on after the panel, text, slider and buttons are in place.
    void SetUp() override {
        BrixOutLogTest::SetUp();
        Engine::RectTransform& canvas = Rect("Canvas", nullptr);
        canvas.GetGameObject().AddComponent<Engine::Canvas>();
        Engine::RectTransform& root = Rect("LogBoard", &canvas);
        Engine::RectTransform& panel = Rect("Image", &root);
        panel.GetGameObject().AddComponent<Engine::Image>();
        text = &Rect("Text", &panel).GetGameObject().AddComponent<Engine::Text>();
        Engine::RectTransform& bar = Rect("Scrollbar", &root);
        slider = &bar.GetGameObject().AddComponent<Engine::Slider>();
        // Only the slider's object is switched off here. The panel stays active, so finding it
        // inactive later shows that the board itself hid it.
        bar.GetGameObject().SetActive(false);
        for (const char* name : {"Button", "SaveButton", "ClearButton"}) {
            Rect(name, &root).GetGameObject().AddComponent<Engine::Button>();
        }
        panelObject = &panel.GetGameObject();
        boardObject = &root.GetGameObject();
        board = &root.GetGameObject().AddComponent<BrixOutLog>();
        // One frame runs before the test body, so the board's first-frame work is over when the
        // clicks come.
        Engine::PlayerLoop::RunFrame();
    }
    static Engine::RectTransform& Rect(std::string_view name, Engine::RectTransform* parent) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        if (parent != nullptr) {
            go.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        return Engine::RectTransform::Of(go);
    }
    // The button must be a child of the board under that name, as the result of Find is
    // dereferenced at once. A failed assertion here leaves only this helper, not the calling test.
    void Click(std::string_view button) {
        Engine::PointerEventData data;
        ASSERT_TRUE(Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(
            &boardObject->GetTransform().Find(button)->GetGameObject(), data,
            &Engine::IPointerClickHandler::OnPointerClick));
    }
    // Needs both objects active; one hidden object is enough for false, hence the separate check
    // on the panel at the start of the test.
    bool Shown() const { return panelObject->ActiveSelf() && slider->GetGameObject().ActiveSelf(); }

    // The engine objects own what these pointers refer to. Once a test destroys the board
    // component, `board` must not be followed, while the widget pointers stay usable.
    BrixOutLog* board = nullptr;
    Engine::Text* text = nullptr;
    Engine::Slider* slider = nullptr;
    Engine::GameObject* panelObject = nullptr;
    Engine::GameObject* boardObject = nullptr;
};

TEST_F(BrixOutLogBoardTest, ButtonsAndSliderDriveTheWidgets) {
    EXPECT_FALSE(panelObject->ActiveSelf());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(slider->Value(), 0.0f);
    for (int i = 0; i < 100; ++i) {
        Engine::Log::Write(Engine::LogType::Log, "r" + std::to_string(i));
    }
    EXPECT_EQ(text->GetText(), "");

    Click("Button");
    EXPECT_TRUE(Shown());
    auto lines = Lines(text->GetText());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front(), "[[Log] r0");
    // Setting the value from code also raises the slider's change listener, so the widget's text
    // is rebuilt at once: 100 records at 1.0 leave r85 to r99.
    slider->SetValue(1.0f);
    lines = Lines(text->GetText());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.front(), "[[Log] r85");
    EXPECT_EQ(board->LogText(), text->GetText());

    Click("Button");
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(board->IsBoardShown());

    // The note sits among the temporary records until SaveButton hands it to the file. The next
    // note is cleared before any save, so it must be missing from the file.
    BrixOutLog::LogError("note");
    Click("SaveButton");
    EXPECT_TRUE(BrixOutLog::TempRecords().empty());
    BrixOutLog::LogError("kept until cleared");
    Click("ClearButton");
    EXPECT_TRUE(BrixOutLog::LogRecords().empty());
    EXPECT_TRUE(BrixOutLog::TempRecords().empty());
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(text->GetText(), "");

    Engine::Log::Write(Engine::LogType::Error, "late");
    Click("Button");
    EXPECT_EQ(text->GetText(), "<color=\"red\">[[Error] late</color>\n");
    // Only the component is destroyed; its game object and the widgets remain for the checks
    // below.
    Engine::Object::DestroyImmediate(board);
    std::string file = Quern::AtomicFile::Read(ExpectedFile());
    // A note is a bare line without a stack or "#END". The line break in front of it comes from
    // the end of the engine entry before it.
    EXPECT_NE(file.find("\n[Error] note\n"), std::string::npos);
    EXPECT_EQ(file.find("kept until cleared"), std::string::npos);

    // The widgets outlive the component; their listeners do nothing then.
    Click("Button");
    slider->SetValue(0.5f);
    // The board was open when it was destroyed, so a listener that still acted on the click would
    // have hidden the panel.
    EXPECT_TRUE(panelObject->ActiveSelf());
    EXPECT_EQ(text->GetText(), "<color=\"red\">[[Error] late</color>\n");
}

// tLog prints the seconds since tSet with four decimals: 45 frames at 30 a second give 1.5000. No
// frame runs between tSet2 and tLog2, which gives 0.0000. Saving empties the temporary list but
// leaves the general records as they were.
TEST_F(BrixOutLogTest, TemporaryNotesReachTheFileOnSave) {
    BrixOutLog& board = MakeBoard();
    BrixOutLog::tSet();
    for (int i = 0; i < 45; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    BrixOutLog::tLog("step");
    BrixOutLog::tSet2();
    BrixOutLog::tLog2("again");
    EXPECT_EQ(BrixOutLog::TempRecords(),
              (std::vector<std::string>{"[Error] T:1.5000 step", "[Error] T2:0.0000 again"}));
    EXPECT_EQ(BrixOutLog::LogRecords(), BrixOutLog::TempRecords());
    board.SaveTempLog();
    EXPECT_TRUE(BrixOutLog::TempRecords().empty());
    EXPECT_EQ(BrixOutLog::LogRecords().size(), 2u);
    Engine::Object::DestroyImmediate(&board.GetGameObject());
    EXPECT_EQ(Quern::AtomicFile::Read(ExpectedFile()),
              "\xEF\xBB\xBF[Error] T:1.5000 step\n[Error] T2:0.0000 again\n");
}

// Covers secrets as URL query values, JSON fields, "name: value" and "name=value" pairs with mixed
// case, and in the stack text as well as the message.
TEST_F(BrixOutLogTest, SecretsNeverReachTheFileOrTheBoard) {
    BrixOutLog& board = MakeBoard();
    Engine::Log::Write(Engine::LogType::Log,
                       "GET http://acct.example/login?mobile=13800138000&smscode=4821 done",
                       "token=abc.def.ghi");
    Engine::Log::Write(Engine::LogType::Log, R"(reply {"access_token":"eyJ0eX","uid":7} password: hunter2)");
    BrixOutLog::LogError("SmsCode=987654 Pwd=letmein");
    // Hands the note to the file, so the search of the file covers its two values too.
    board.SaveTempLog();
    board.DisplayLogText(0);
    std::string shown = board.LogText();
    Engine::Object::DestroyImmediate(&board.GetGameObject());
    std::string file = Quern::AtomicFile::Read(ExpectedFile());
    for (const char* secret :
         {"13800138000", "4821", "abc.def.ghi", "eyJ0eX", "hunter2", "987654", "letmein"}) {
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    }
    // Masking leaves the address in front of the query and the harmless uid field readable.
    EXPECT_NE(shown.find("http://acct.example/login?***"), std::string::npos) << shown;
    EXPECT_NE(shown.find(R"("uid":7)"), std::string::npos) << shown;
}

} // namespace
