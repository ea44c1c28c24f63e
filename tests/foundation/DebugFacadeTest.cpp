/*
 * Checks the logging facade from both ends: what Debug and Quern::Log write is read back through a
 * LogCapture, and what the engine log receives is read back through a registered callback. Further
 * tests cover assertion texts, the dated log file, profiler watches and debug lines. Much of the
 * behaviour hangs on process-wide state, namely the current log level, Quern::Log::Level, the
 * clock source and the build kind, so a test sets what it needs before it logs. Time stamps are
 * made repeatable by replacing the clock with a fixed local instant.
 */
#include "engine/core/Clock.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/PlayerLoop.h"
#include "foundation/log/Debug.h"
#include "foundation/log/Debuger.h"
#include "foundation/log/Log.h"
#include "foundation/log/Profiler.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using Engine::LogType;

namespace {

// A local wall-clock instant.
Engine::SystemClock::TimePoint LocalInstant(int y, int mo, int d, int h, int mi, int s, int ms) {
    // tm counts years from 1900 and months from 0, so 2024 and 3 are stored as 124 and 2.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 0 or 1 could
    // shift the hour in some time zones.
    tm.tm_isdst = -1;
    auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // tm has no field below the second, so the milliseconds are added afterwards.
    return t + std::chrono::milliseconds(ms);
}

class DebugFacadeTest : public FrameworkFixture {};

// Binary mode keeps line endings as they are on disk, so the comparison sees the exact bytes
// written.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

// Raising the level by one removes the next milder kind: 0 lets everything through, 1 drops plain
// logs, 2 drops warnings too, and 3 silences even exceptions. The list for level 0 has Log twice
// because Log and LogFormat both write that type.
TEST_F(DebugFacadeTest, LevelsFilterWhatReachesTheEngineLog) {
    struct Case {
        int level;
        std::vector<LogType> reached;
    } cases[] = {
        {0, {LogType::Log, LogType::Log, LogType::Warning, LogType::Error, LogType::Exception}},
        {1, {LogType::Warning, LogType::Error, LogType::Exception}},
        {2, {LogType::Error, LogType::Exception}},
        {3, {}},
    };
    for (const auto& c : cases) {
        LuaEngine::GameConst::CurLogLevel = c.level;
        LogCapture capture;
        Debug::Log("a");
        Debug::LogFormat("{0}", 1);
        Debug::LogWarning("w");
        Debug::LogError("e");
        Debug::LogException(std::runtime_error("x"));
        std::vector<LogType> got;
        for (auto& e : capture.Take()) {
            got.push_back(e.type);
        }
        EXPECT_EQ(got, c.reached) << "level " << c.level;
    }
}

TEST_F(DebugFacadeTest, TextsOfTheLogOperations) {
    LuaEngine::GameConst::CurLogLevel = 0;
    Engine::SystemClock::SetSource([] { return LocalInstant(2024, 3, 7, 14, 3, 7, 250); });
    // The frame number is part of the stamp, and 1200 frames produce the -1200 expected below.
    for (int i = 0; i < 1200; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    LogCapture capture;
    Debug::Log("hello");
    Debug::Log("a", 1, 2.5, true);
    Debug::LogWarningFormat("{0} of {1,3}|{2:0.0##}", "x", 7, 1.5f);
    Debug::LogErrorCat("n=", 3);
    auto entries = capture.Take();
    ASSERT_EQ(entries.size(), 4u);
    // The single-argument Log is stamped with time and frame. The call with several arguments
    // joins them with no separator and no stamp, and writes true as True.
    EXPECT_EQ(entries[0].message, "14:03:07.250-1200 hello");
    EXPECT_EQ(entries[1].message, "a12.5True");
    // The width in {1,3} pads 7 to three characters, and the two # digits of the third format
    // vanish for 1.5.
    EXPECT_EQ(entries[2].message, "x of   7|1.5");
    EXPECT_EQ(entries[2].type, LogType::Warning);
    EXPECT_EQ(entries[3].message, "n=3");
    EXPECT_EQ(entries[3].type, LogType::Error);
}

// Exception and Assert both arrive as Info, while Warning and Error keep their level.
TEST_F(DebugFacadeTest, EngineMessagesAreRelayedWithTheirLevel) {
    std::vector<std::pair<std::string, Quern::LogLevel>> got;
    // The callback may run on the thread that writes, and one message below comes from a worker,
    // so the list is guarded.
    std::mutex m;
    int id = Quern::Log::AddLogCallback([&](std::string_view msg, std::string_view, Quern::LogLevel level) {
        std::lock_guard lock(m);
        got.emplace_back(std::string(msg), level);
    });
    EXPECT_TRUE(Quern::Log::HasRegisterLogCallback());
    Engine::Log::Write(LogType::Exception, "boom");
    Engine::Log::Write(LogType::Warning, "careful");
    Engine::Log::Write(LogType::Assert, "assert");
    // Joining at once fixes the order of the entries and ensures the message is in before the
    // callback is removed.
    std::thread([] { Engine::Log::Write(LogType::Error, "from a worker"); }).join();
    // The callback refers to locals of this test, so it must not stay registered after they are
    // gone.
    Quern::Log::RemoveLogCallback(id);
    Engine::Log::Write(LogType::Error, "after removal");
    using L = Quern::LogLevel;
    EXPECT_EQ(
        got,
        (std::vector<std::pair<std::string, L>>{
            {"boom", L::Info}, {"careful", L::Warning}, {"assert", L::Info}, {"from a worker", L::Error}}));
}

TEST_F(DebugFacadeTest, DoLogFiltersStampsAndMapsLevels) {
    Engine::SystemClock::SetSource([] { return LocalInstant(2024, 3, 7, 9, 5, 1, 123); });
    LogCapture capture;
    // At the starting level both this message and the first Trace are dropped; Trace passes once
    // the level is All. That leaves three entries from five calls.
    Quern::Log::DoLog("skipped", {}, Quern::LogLevel::Debug);
    Quern::Log::DoLog("v={0}", {42}, Quern::LogLevel::Info);
    Quern::Log::DoLog("t", {}, Quern::LogLevel::Trace);
    Quern::Log::Level = Quern::LogLevel::All;
    Quern::Log::DoLog("t", {}, Quern::LogLevel::Trace);
    Quern::Log::DoLog("e", {}, Quern::LogLevel::Error);
    auto entries = capture.Take();
    ASSERT_EQ(entries.size(), 3u);
    // The fraction has four digits, so 123 milliseconds appear as 1230. Two line breaks follow the
    // text.
    EXPECT_EQ(entries[0].message, "[09:05:01.1230]v=42\n\n");
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].type, LogType::Warning) << "trace goes out as a warning";
    EXPECT_EQ(entries[2].type, LogType::Error);
}

TEST_F(DebugFacadeTest, AssertionsRaiseTheirTexts) {
    try {
        Quern::Debuger::Assert(false, "x={0}", {5});
        FAIL();
    } catch (const Quern::AssertException& e) {
        EXPECT_STREQ(e.what(), "Assert Failed! x=5");
    }
    try {
        Quern::Debuger::Assert(0);
        FAIL();
    } catch (const Quern::AssertException& e) {
        // With no message the prefix stays, including its trailing space.
        EXPECT_STREQ(e.what(), "Assert Failed! ");
    }
    try {
        Quern::Log::Assert(0);
        FAIL();
    } catch (const Quern::AssertException& e) {
        EXPECT_STREQ(e.what(), "Assert");
    }
    // A condition that holds must not throw even though {0} has no argument to fill it.
    EXPECT_NO_THROW(Quern::Debuger::Assert(true, "never {0}", {}));
    EXPECT_NO_THROW(Quern::Log::Assert(static_cast<const void*>(this)));
    int calls = 0;
    Quern::Debuger::WatchPerformance("label", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(DebugFacadeTest, DatedLogFile) {
    Engine::SystemClock::SetSource([] { return LocalInstant(2024, 3, 7, 12, 0, 0, 0); });
    std::string path = Quern::Log::GetLogPath();
    // Month and day are not padded with zeros. Asking for the path does not create the file, as
    // the next check shows.
    EXPECT_EQ(path, Engine::Application::PersistentDataPath() + "/logs/game_2024_3_7.log");
    EXPECT_FALSE(Quern::Log::HasLogFile());
    // The flag chooses between creating and appending. Creating throws when the file is already
    // there and leaves its content alone, so "again" does not appear in the final text.
    Quern::Log::LogToFile("first", false);
    EXPECT_THROW(Quern::Log::LogToFile("again", false), std::runtime_error);
    Quern::Log::LogToFile(" second", true);
    EXPECT_TRUE(Quern::Log::HasLogFile());
    EXPECT_EQ(Read(path), "first second");
}

TEST_F(DebugFacadeTest, ProfilerWatchesOnlyInDevelopmentBuilds) {
    Quern::Profiler::BeginWatch("load");
    EXPECT_EQ(Quern::Profiler::Find("load"), nullptr);
    // The build kind is set during configuration, so the fixture is taken down and configured
    // again as a development build; the regular tear-down then ends this second setup.
    FrameworkFixture::TearDown();
    Configure(true);
    Quern::Profiler::BeginWatch("load");
    ASSERT_NE(Quern::Profiler::Find("load"), nullptr);
    EXPECT_TRUE(Quern::Profiler::Find("load")->IsRunning());
    // Ending a watch stops it but keeps it findable.
    Quern::Profiler::EndWatch("load");
    EXPECT_FALSE(Quern::Profiler::Find("load")->IsRunning());
}

TEST_F(DebugFacadeTest, DevelopmentBuildAndDebugDrawing) {
    EXPECT_FALSE(Debug::isDebugBuild());
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Engine::Color::White(), 1.0f);
    Debug::DrawRay({0, 0, 0}, {0, 2, 0});
    EXPECT_EQ(Engine::DebugDraw::Lines().size(), 2u);
    // The ray was drawn without a duration and lasts one frame; three frames stay within the
    // line's one second.
    for (int i = 0; i < 3; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    auto lines = Engine::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 1u) << "the one-frame ray is gone, the one-second line stays";
    EXPECT_EQ(lines[0].end, (Engine::Vector3{1, 0, 0}));
}
