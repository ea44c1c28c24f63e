/*
 * Checks the frame rate recorder from sampling to file, then its use from scripts, the profiler's
 * sample nesting and the recording that the client starts by itself. A recorder needs Init, then
 * StartRecord with a period and a tag; a routine adds one sample per period to the list, and
 * StopRecord ends it and writes the table. The list outlives the stop, so it can be saved again.
 * File names combine the tag with the local time to the minute, which the tests set by hand.
 */
#include "diagnostics/ClientDataRecorder.h"

#include "diagnostics/ClientProfiler.h"
#include "diagnostics/DeveloperRecording.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "support/BoundLuaState.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

using BrixFramework::ClientDataRecorder;
using BrixFramework::ClientProfiler;

namespace {

class ClientDataRecorderTest : public DiagnosticsFixture {
protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        recorder = &Engine::GameObject::Create("Recorder").AddComponent<ClientDataRecorder>();
        recorder->Init();
    }

    // The time is the fixture's fixed clock, 14:05, with hours on a 24-hour scale and no seconds.
    std::filesystem::path FileOf(const std::string& tag) const {
        return std::filesystem::path(Engine::Application::PersistentDataPath()) /
               ("FpsRecorder_" + tag + "_2026-03-01-1405.csv");
    }

    ClientDataRecorder* recorder = nullptr;
};

TEST_F(ClientDataRecorderTest, SamplesOncePerPeriodIntoTheTaggedFile) {
    recorder->StartRecord(1.0f, "run");
    // Full periods end at 1, 2 and 3 s; the last half second adds no sample.
    Frames(105); // 3.5 s on the 1/30 s clock
    std::vector<int> frames;
    for (const auto& sample : recorder->dataList) {
        frames.push_back(sample.FrameCount);
    }
    ASSERT_EQ(recorder->dataList.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 30);
    EXPECT_EQ(frames[2] - frames[1], 30);
    recorder->StopRecord();
    // 40 frames are more than one period, so a routine still running would add a fourth sample.
    Frames(40);
    EXPECT_EQ(recorder->dataList.size(), 3u) << "sampling ends with the stop";

    // The file opens with a UTF-8 byte order mark. Frame numbers count from before the recording,
    // so they are taken from the samples, while both rates are 30 on the fixed clock.
    const std::string expected = "\xEF\xBB\xBFid,平均fps,瞬时fps,所在帧\n0,30,30," +
                                 std::to_string(frames[0]) + "\n1,30,30," + std::to_string(frames[1]) +
                                 "\n2,30,30," + std::to_string(frames[2]) + "\n";
    EXPECT_EQ(Read(FileOf("run")), expected);

    // 02:05 and 14:05 are different files; a second stop in the same minute replaces the file.
    SetLocalTime(2026, 3, 1, 2, 5, 0);
    // The path is worked out at the time of saving, so the same list goes to a second file once
    // the clock has moved.
    recorder->SaveDataToFile();
    EXPECT_EQ(Read(recorder->FilePath()), expected);
    EXPECT_EQ(recorder->FilePath().filename(), "FpsRecorder_run_2026-03-01-0205.csv");
    SetLocalTime(2026, 3, 1, 14, 5, 40);
    // One row fewer makes the new file shorter; appending or keeping the old file would both give
    // another size.
    recorder->dataList.pop_back();
    recorder->StopRecord();
    EXPECT_EQ(Read(FileOf("run")).size(),
              expected.size() - ("2,30,30," + std::to_string(frames[2]) + "\n").size());
}

TEST_F(ClientDataRecorderTest, RestartEmptiesTheListAndAnEarlyStopWritesTheHeader) {
    recorder->StartRecord(0.5f, "first");
    // 40 frames are 1.33 s, which holds two periods of 0.5 s.
    Frames(40);
    ASSERT_EQ(recorder->dataList.size(), 2u);
    recorder->StartRecord(1.0f, "second");
    EXPECT_TRUE(recorder->dataList.empty());
    Frames(35);
    // 35 frames are 1.17 s, so one sample at a period of 1 s. The first routine, had it gone on,
    // would have added two or more.
    EXPECT_EQ(recorder->dataList.size(), 1u) << "only the second routine samples";
    recorder->StartRecord(1.0f, "early");
    recorder->StopRecord();
    EXPECT_EQ(Read(FileOf("early")), "\xEF\xBB\xBFid,平均fps,瞬时fps,所在帧\n");
}

TEST_F(ClientDataRecorderTest, TagsCannotLeaveTheDataFolder) {
    const std::string before = Listing(root);
    for (const std::string& tag :
         {std::string("../../x"), std::string("a/../b"), std::string("..\\c"), std::string("d\0e", 3)}) {
        recorder->StartRecord(1.0f, tag);
        recorder->StopRecord();
    }
    const std::string data =
        std::filesystem::relative(Engine::Application::PersistentDataPath(), root).generic_string();
    // A set puts the names in text order, to match the listing they are compared with.
    std::set<std::string> expected;
    for (const char* tag : {"x", "ab", "c", "de"}) {
        expected.insert(data + "/FpsRecorder_" + std::string(tag) + "_2026-03-01-1405.csv\n");
    }
    // Takes the lines listed beforehand out of the new listing, so what is left are the files
    // added anywhere below the root, including outside the data folder. If an earlier file had
    // vanished, find would return npos and erase would throw, failing the test.
    std::string added = Listing(root);
    for (size_t at = 0; at < before.size();) {
        const size_t end = before.find('\n', at) + 1;
        const std::string line = before.substr(at, end - at);
        added.erase(added.find(line), line.size());
        at = end;
    }
    std::string wanted;
    for (const auto& line : expected) {
        wanted += line;
    }
    EXPECT_EQ(added, wanted);
}

TEST_F(ClientDataRecorderTest, ScriptsDriveTheRecorderAndTheProfiler) {
    BoundLuaState lua(BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
        // Hands scripts the recorder that the fixture created, so both sides work on one object
        // and the list can be checked from here.
        r.Function("Recorder", [](lua_State* L) {
            Engine::LuaPush(L, static_cast<ClientDataRecorder*>(
                                   Engine::GameObject::Find("Recorder")->GetComponent<ClientDataRecorder>()));
            return 1;
        });
    }));
    lua.Lua("local r = Probe.Recorder() r:Init() r:StartRecord(0.5, 'lua')");
    // 20 frames are 0.67 s, one period of 0.5 s.
    Frames(20);
    lua.Lua("Probe.Recorder():StopRecord()");
    EXPECT_EQ(recorder->dataList.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(FileOf("lua")));
    // Two pushes of the same component must compare equal in scripts.
    EXPECT_EQ(lua.Lua("local r = Probe.Recorder() return tostring(r == Probe.Recorder())"), "true");

    struct Step {
        const char* call;
        int depth;
    };
    // The last step ends a sample when none is open, and the depth has to stay at 0 instead of
    // going negative.
    const Step steps[] = {{"BeginSample(5, 'ai')", 1},
                          {"BeginSample(6)", 2},
                          {"EndSample()", 1},
                          {"EndSample()", 0},
                          {"EndSample()", 0}};
    for (const Step& step : steps) {
        lua.Lua(std::string("BrixFramework.ClientProfiler.") + step.call);
        EXPECT_EQ(ClientProfiler::SampleDepth(), step.depth) << step.call;
    }
    EXPECT_EQ(ClientProfiler::NameOf(5), "ai");
    // Sample 6 was opened without a name, so its lookup gives an empty string.
    EXPECT_EQ(ClientProfiler::NameOf(6), "");
    // A wrong type, a missing id and a table as name are each rejected before a sample opens,
    // which the depth of 0 after the loop confirms.
    for (const char* bad : {"BeginSample('ai')", "BeginSample()", "BeginSample(1, {})"}) {
        try {
            lua.Lua(std::string("BrixFramework.ClientProfiler.") + bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "invalid arguments to method: BrixFramework.ClientProfiler.BeginSample"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(ClientProfiler::SampleDepth(), 0);
}

TEST_F(ClientDataRecorderTest, TheClientsDebugRecordingWritesItsTablesAtTheEnd) {
    Engine::GameObject::Create("Game").AddComponent<DeveloperRecording>();
    Frames(70);
    // The tables are written when the loop shuts down, so they are read after this call.
    Engine::PlayerLoop::Shutdown();
    const std::string table = Read(FileOf("client"));
    // The header and two samples make three lines, which fits one sample a second over 70 frames,
    // or 2.33 s.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3) << table;
    EXPECT_TRUE(std::filesystem::exists(
        DataFolder() / "LuaMemoryProfile/LuaMemoryProfileInfo2026Y3M1D14H5M9S/Lua内存占用Profile.csv"));
}

} // namespace
