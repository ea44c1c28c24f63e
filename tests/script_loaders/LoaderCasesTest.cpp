/*
 * Turns each case found in the Lua files into its own GoogleTest test and runs it against a
 * freshly packed package. Discovery reads the files as text while tests are being registered, so
 * no Lua state or package is needed then. For each case the fixture packs the content, sets up the
 * resource module, a scene and the script search paths, and starts a new Lua state. The test body
 * then loads the file, picks the function by name and hands it to Run, which steps frames between
 * continuations.
 */
#include "assets/PackageFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaState.h"
#include "scripthost/LuaBinder.h"
#include "scripthost/LuaConst.h"
#include "scripthost/LuaFileUtils.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <fstream>
#include <regex>

// Runs the cases of tests/script_loaders/lua/*_cases.lua against a package packed from
// tests/script_loaders/fixtures/content. Each file returns a table of cases written `T["name"] = function()
// ... end`; a case may return a frame count and a function: the frames are stepped, then the function runs.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "script_loaders";

struct ScriptCase {
    std::string file;
    std::string name;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.file << ": " << c.name;
}

std::vector<ScriptCase> DiscoverCases() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(kHere / "lua")) {
        if (entry.path().filename().string().ends_with("_cases.lua")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<ScriptCase> cases;
    // Matches only at the start of a line, so an indented case is not found. A line starting
    // T["loads twice"] = gives the name: loads twice.
    const std::regex caseLine(R"re(^T\["([^"]+)"\]\s*=)re");
    for (const auto& path : found) {
        std::ifstream in(path);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, caseLine)) {
                // The stem drops only the extension, so "x_cases.lua" is stored as "x_cases", the
                // name later passed to DoFile. The match points into line, so its text is copied
                // before the next line is read.
                cases.push_back({path.stem().string(), m[1]});
            }
        }
    }
    return cases;
}

// Lets the plain function bound for Lua reach the current fixture's log. It is set in SetUp and
// cleared in TearDown, because the log goes away with the fixture.
LogCapture* capturedLog = nullptr;

// What reached the engine log since the last call, for the scripts.
std::vector<Engine::LuaValue> TakeLog() {
    std::vector<Engine::LuaValue> messages;
    for (auto& entry : capturedLog->Take()) {
        messages.emplace_back(std::move(entry.message));
    }
    return messages;
}

class LoaderCases : public FrameworkFixture, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Quern::LoaderFactory::ResetForTests();
        // The package has to be in place before the resource module is created below.
        ASSERT_EQ(RunPacker(kHere / "fixtures" / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        WriteText(std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol()) /
                      "patch_info",
                  "scenes/arena.scene.q|1|a\nui/panel.prefab.q|1|b\n");
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        capturedLog = &log;

        LuaConst::ResetForTests();
        // The instance left by earlier code is disposed first, and Instance() is then asked again
        // for the one this test configures.
        if (auto old = LuaFileUtils::Instance()) {
            old->Dispose();
        }
        files = LuaFileUtils::Instance();
        // Scripts are read as loose files through the search paths below, not from script bundles.
        files->BeZip = false;
        files->AddSearchPath((kHere / "lua" / "?.lua").string(), false);
        files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/script_runtime/lua/?.lua", false);
        files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/../content/runtime/?.lua", false);
        state = std::make_shared<Engine::LuaState>(files);
        state->OpenBaseLibs();
        LuaBinder::Bind(*state);
        Engine::LuaRegistrar r(*state);
        r.BeginModule("");
        // Gives the scripts Probe.TakeLog, with which a case can check what the engine logged
        // since its last call.
        r.BeginStaticLib("Probe");
        r.Function("TakeLog", &Engine::LuaFunctionOf<&TakeLog>);
        r.EndStaticLib();
        r.EndModule();
        state->Start();
    }

    void TearDown() override {
        Quern::LoaderFactory::ResetForTests();
        // The state was built with the file utility, so it is released before that utility is
        // disposed.
        state.reset();
        files->Dispose();
        capturedLog = nullptr;
        Engine::JavaBridge::ResetForTests();
        FrameworkFixture::TearDown();
    }

    // Runs a script function and the continuations it returns; a script error fails the test.
    void Run(Engine::LuaFunction fn) {
        std::vector<Engine::LuaValue> results;
        try {
            results = fn.CallValues({});
            // A case returning 3 and a function gets three frames, then the function is called;
            // its own results are checked in the same way, so waits can be chained. Any other
            // result ends the case.
            while (results.size() == 2 && results[0].AsNumber() != nullptr && results[1].AsRef() != nullptr) {
                for (int i = 0; i < static_cast<int>(*results[0].AsNumber()); ++i) {
                    // Waits for transfers before each frame, so a case that counts frames depends
                    // less on how fast requests finish.
                    Engine::WebRequest::WaitForTransfers(5);
                    Engine::PlayerLoop::RunFrame();
                }
                // The clone gives the continuation a reference of its own, independent of results,
                // which is overwritten by the next call.
                Engine::LuaFunction next(results[1].AsRef()->Clone());
                results = next.CallValues({});
            }
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }

    LogCapture log;
    std::shared_ptr<LuaFileUtils> files;
    std::shared_ptr<Engine::LuaState> state;
};

} // namespace

TEST_P(LoaderCases, Passes) {
    const ScriptCase& c = GetParam();
    lua_State* L = state->L();
    std::vector<Engine::LuaValue> loaded = state->DoFile(c.file);
    ASSERT_EQ(loaded.size(), 1u) << c.file << " returns its case table";
    ASSERT_NE(loaded[0].AsRef(), nullptr);
    loaded[0].AsRef()->Push(L);
    lua_getfield(L, -1, c.name.c_str());
    ASSERT_TRUE(lua_isfunction(L, -1)) << c.name;
    // The function object is made while the value is still on the stack; the pop then removes both
    // the function and the case table.
    Engine::LuaFunction fn(L, -1);
    lua_pop(L, 2);
    Run(std::move(fn));
}

INSTANTIATE_TEST_SUITE_P(Lua, LoaderCases, ::testing::ValuesIn(DiscoverCases()),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             // Test names may hold only letters, digits and underscores, so file
                             // "x_cases" with case "loads twice" becomes "x_cases_loads_twice".
                             std::string name = info.param.file + "_" + info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });
