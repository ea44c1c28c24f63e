/*
 * Gives each script test a new Lua state that finds scripts in the test sources, the runtime
 * content and a scripts folder of its own. SetUp works in dependency order: scene, file lookup,
 * host behaviour, libraries and bindings, then Start, with the looper attached last. TearDown lets
 * go of the state before disposing the lookup it was built on.
 */
#include "ScriptFixture.h"

#include "TestBindings.h"
#include "engine/script/LuaLooper.h"
#include "engine/script/LuaWaits.h"
#include "scripthost/LuaBinder.h"
#include "scripthost/LuaConst.h"

#include <fstream>

namespace {

class WaitHost : public QBehaviour {
public:
    std::string_view TypeName() const override { return "WaitHost"; }
};

} // namespace

void ScriptFixture::SetUp() {
    FrameworkFixture::SetUp();
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    LuaConst::ResetForTests();
    scripts = root / "scripts";
    std::filesystem::create_directories(scripts);
    if (auto old = LuaFileUtils::Instance()) {
        old->Dispose();
    }
    files = LuaFileUtils::Instance();
    files->BeZip = false;
    files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/script_runtime/lua/?.lua", false);
    files->AddSearchPath(std::string(SALTMARCH_TEST_DIR) + "/../content/runtime/?.lua", false);
    files->AddSearchPath(scripts.string() + "/?.lua", false);
    hostObject = &Engine::GameObject::Create("WaitHost");
    auto& host = hostObject->AddComponent<WaitHost>();
    state = std::make_shared<Engine::LuaState>(files);
    state->OpenBaseLibs();
    LuaBinder::Bind(*state);
    TestBindings::Register(*state);
    Engine::LuaWaits::Register(*state, &host);
    state->Start();
    hostObject->AddComponent<Engine::LuaLooper>().SetState(state);
}

void ScriptFixture::TearDown() {
    state.reset();
    files->Dispose();
    FrameworkFixture::TearDown();
}

void ScriptFixture::WriteScript(const std::string& relative, const std::string& text) {
    std::filesystem::path path = scripts / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the text byte for byte, and the temporary stream closes at the end of this
    // statement, so the script is on disk on return.
    std::ofstream(path, std::ios::binary) << text;
}
