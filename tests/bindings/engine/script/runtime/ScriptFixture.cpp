/*
 * Builds the scene, script folder, host object and Lua state a script test starts with, and takes
 * them down again. The order in SetUp matters: the state's setup callback needs the host
 * behaviour, and the looper needs the finished state.
 */
#include "ScriptFixture.h"

#include "TestBindings.h"
#include "engine/script/LuaLooper.h"
#include "engine/script/LuaWaits.h"
#include "engine/script/protobuf/ProtobufModule.h"
#include "engine/script/struct/LuaStruct.h"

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
    scripts = root / "scripts";
    std::filesystem::create_directories(scripts);
    hostObject = &Engine::GameObject::Create("WaitHost");
    auto& host = hostObject->AddComponent<WaitHost>();
    bound.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua(), scripts},
                  [&host](Engine::LuaState& s) {
                      s.OpenLib(&luaopen_protobuf_c);
                      s.OpenLib(&luaopen_struct);
                      TestBindings::Register(s);
                      Engine::LuaWaits::Register(s, &host);
                  });
    // Both pointers lead into bound and are invalid once it is reset.
    state = &bound->State();
    files = &bound->Files();
    hostObject->AddComponent<Engine::LuaLooper>().SetState(bound->Shared());
}

void ScriptFixture::TearDown() {
    // The state goes before the engine objects it was registered with. A test may have reset it
    // already, which makes this a no-op.
    bound.reset();
    FrameworkFixture::TearDown();
}

void ScriptFixture::WriteScript(const std::string& relative, const std::string& text) {
    std::filesystem::path path = scripts / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the text byte for byte, and the temporary stream closes the file before
    // the function returns.
    std::ofstream(path, std::ios::binary) << text;
}
