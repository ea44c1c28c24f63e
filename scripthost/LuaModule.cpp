/*
 * Owns the Lua state from creation to disposal. PreInit makes the state and runs InitLua, inline
 * or on a worker; Init, a coroutine, loads script bundles meanwhile, waits for the completion
 * flag, joins the worker, then sets search paths, runs Main.lua and attaches the looper. The
 * worker fills the state and bindError and raises the flag last; the main thread checks
 * HasLuaBindDone before using either. Later script calls enter through Ready, which enforces the
 * same order, and Close ends the cycle.
 */
#include "scripthost/LuaModule.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaLooper.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWaits.h"
#include "engine/script/protobuf/ProtobufModule.h"
#include "engine/script/struct/LuaStruct.h"
#include "foundation/GameRoot.h"
#include "foundation/LuaConst.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"
#include "scripthost/NativeLibStandIns.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <utility>

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace Quernkit {

namespace {

std::string Lower(std::string_view s) {
    return Engine::AsciiCase::Lower(s);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

LuaModule::~LuaModule() {
    Close();
}

const std::string& LuaModule::LuaBundleFolder() {
    if (!_luaBundlePrefix) {
        // Worked out once and kept for the process: lua64 in a 64-bit process, lua32 otherwise.
        _luaBundlePrefix = Engine::TextFormat::Format(
            "lua{0}", std::string(Engine::Application::Is64BitProcess() ? "64" : "32"));
    }
    return *_luaBundlePrefix;
}

const std::string& LuaModule::LuaAssetPrefix() {
    if (!_luaAssetPrefix) {
        // Lowered to match the lowered asset names in AddLuaBundle: assets/bundleresources/lua64/
        // in a 64-bit process.
        _luaAssetPrefix = Lower(
            Engine::TextFormat::Format("Assets/{0}/{1}/", std::string("BundleResources"), LuaBundleFolder()));
    }
    return *_luaAssetPrefix;
}

void LuaModule::PreInit(bool inNewThread) {
    if (lua) {
        return;
    }
    closed = false;
    lua = std::make_shared<Engine::LuaState>(LuaFileUtils::Instance());
    // Lowered before the worker exists, so a flag left up by an earlier state can't be taken for
    // this one's.
    hasLuaBindDone.store(false, std::memory_order_relaxed);
    if (!inNewThread) {
        InitLua();
        return;
    }
    workerFrame = Engine::Time::FrameCount();
    // Kept (unlike a detached thread) so that Close can join it before the state goes away. Counted as
    // handed-off work until the flag is up, so a fixed step waits for it.
    worker =
        std::thread([this, work = Engine::PendingWork::Token(Engine::PendingWork::Kind::Local)]() mutable {
            InitLua();
            work.End();
        });
}

void LuaModule::InitLua() {
    if (!lua) {
        return;
    }
    try {
        lua->OpenBaseLibs();
        OpenLibs();
        lua_settop(lua->L(), 0);
        if (binder != nullptr) {
            binder(*lua);
        }
        Engine::LuaWaits::Register(*lua, dynamic_cast<Engine::Behaviour*>(Quern::GameRoot::Get()));
    } catch (const std::exception& e) {
        // An exception leaving a thread's body would end the process, so the text is stored here
        // for Init to throw on the main thread.
        bindError = e.what();
        Engine::Log::Error(std::string("script bindings failed: ") + e.what());
    }
    // The fence before the store pairs with the one after the load in HasLuaBindDone: a thread
    // that sees true also sees the bindings and bindError. The flag goes up after a caught failure
    // too, or Init would wait for ever.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    hasLuaBindDone.store(true, std::memory_order_relaxed);
}

void LuaModule::OpenLibs() {
    lua->OpenLib(&luaopen_protobuf_c);
    lua->OpenLib(&NativeLibStandIns::luaopen_libconapi);
    lua->OpenLib(&luaopen_lpeg);
    lua->OpenLib(&luaopen_struct);
    OpenCJson();
    lua->OpenLib(&NativeLibStandIns::luaopen_profiler);
}

void LuaModule::OpenCJson() {
    lua->OpenLibAs(&luaopen_cjson, "cjson");
    lua->OpenLibAs(&luaopen_cjson_safe, "cjson.safe");
}

bool LuaModule::HasLuaBindDone() const {
    bool done = hasLuaBindDone.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return done;
}

Engine::Routine LuaModule::Init() {
    if (!lua) {
        PreInit(false);
    }
    // Fills only the script map and leaves lua alone, so it can run while the worker is still
    // binding.
    InitLuaBundle();
    // The worker hands its state back at a frame boundary: one started in this frame is not looked at
    // before the next, however fast it ran, so the run's frames do not depend on the machine's load.
    if (worker.joinable() && workerFrame == Engine::Time::FrameCount()) {
        co_await Engine::NextFrame{};
    }
    const Engine::WaitUntil ready{[this] { return HasLuaBindDone(); }};
    co_await ready;
    if (worker.joinable()) {
        worker.join();
    }
    if (!bindError.empty()) {
        throw Engine::LuaException(bindError);
    }
    // The run time's path set-up. The paths the Lua library took from the working folder, LUA_PATH,
    // LUA_CPATH and the system's Lua folders are dropped: with bundles, loose scripts come only from the
    // development build's script folder; without, from the package's own script folders.
    lua->DoString("package.path = '' package.cpath = ''");
    if (LuaFileUtils::Instance()->BeZip) {
        if (const std::string folder = Engine::Application::DevelopmentScriptsPath(); !folder.empty()) {
            lua->AddSearchPath(folder);
        }
    } else {
        lua->AddSearchPath(LuaConst::luaResDir());
        InitLuaPath();
    }
    lua->Start();
    StartMain();
    StartLooper();
    // Set last, so a throw in an earlier step leaves it false.
    hasInitCompleted = true;
}

void LuaModule::InitLuaBundle() {
    if (!LuaFileUtils::Instance()->BeZip) {
        return;
    }
    for (const std::string& entry : Quern::LoaderFactory::LoadLocalFiles(false)) {
        // Keeps only entries for this process's word size: in a 64-bit process
        // lua64/ui.luabundle.q passes and lua32/ui.luabundle.q is skipped.
        if (!entry.starts_with(LuaBundleFolder()) ||
            !(EndsWith(entry, ".luabundle.q") || EndsWith(entry, ".lua.bytes.q"))) {
            continue;
        }
        auto loader = Quern::LoaderFactory::LoadAsset(entry, Quern::LoaderMode::Sync);
        AddLuaBundle(entry, loader ? loader->Bundle() : nullptr, false);
        if (loader) {
            // Released only now, because AddLuaBundle reads the bundle and has copied the text
            // bytes out by this point.
            Quern::LoaderFactory::ReleaseLoader(loader, false);
        }
    }
}

void LuaModule::AddLuaBundle(std::string_view, Engine::AssetBundle* bundle, bool isNewest) {
    if (bundle == nullptr) {
        return;
    }
    bundle->LoadAllAssets();
    for (const std::string& name : bundle->GetAllAssetNames()) {
        std::string key = Lower(name);
        // In a 64-bit process, Assets/BundleResources/lua64/UI/Main.lua.bytes is lowered, loses
        // the prefix and then the 10 characters of .lua.bytes, leaving the key ui/main. LoadAsset
        // still gets the name as listed.
        if (key.starts_with(LuaAssetPrefix())) {
            key = key.substr(LuaAssetPrefix().size());
        }
        if (EndsWith(key, ".lua.bytes")) {
            key.resize(key.size() - 10);
        }
        if (auto* text = bundle->LoadAsset<Engine::TextAsset>(name)) {
            auto bytes = text->Bytes();
            LuaFileUtils::Instance()->AddLuaFileBuffer(key, std::string(bytes.begin(), bytes.end()),
                                                       isNewest);
        }
    }
}

void LuaModule::InitLuaPath() {
    lua->AddSearchPath(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "lua");
}

void LuaModule::StartMain() {
    lua->DoFile("Main.lua");
    // Main.lua has to define this global; without it the throw stops Init before the looper is
    // added.
    std::optional<Engine::LuaFunction> onInit = lua->GetFunction("OnLuaInit");
    if (!onInit) {
        throw Engine::LuaException("the global function OnLuaInit is missing");
    }
    onInit->Call(std::string_view(LuaEngine::GameConst::LuaHeadCode));
    onInit->Release();
}

void LuaModule::StartLooper() {
    Engine::Component* root = Quern::GameRoot::Get();
    if (root == nullptr) {
        throw Engine::LuaException("the game root is missing");
    }
    Engine::LuaLooper& looper = root->GetGameObject().AddComponent<Engine::LuaLooper>();
    looper.SetState(lua);
    loop = &looper;
}

Engine::LuaState& LuaModule::Ready() {
    if (!lua) {
        throw Engine::LuaException("the script state is closed");
    }
    // Nothing on the main thread may use the state while the worker fills it.
    if (!HasLuaBindDone()) {
        throw Engine::LuaException("the script state is still being bound");
    }
    // The flag is already up, so the join waits only for the thread's last steps; later calls find
    // nothing to join.
    if (worker.joinable()) {
        worker.join();
    }
    return *lua;
}

std::vector<Engine::LuaValue> LuaModule::DoFile(std::string_view filename) {
    return Ready().DoFile(filename);
}

bool LuaModule::HasLuaScript(std::string_view filename) {
    return LuaFileUtils::Instance()->FindFile(filename).has_value();
}

std::optional<std::vector<Engine::LuaValue>>
LuaModule::CallFunction(std::string_view funcName, const std::vector<Engine::LuaValue>& args) {
    std::optional<Engine::LuaFunction> fn = Ready().GetFunction(funcName, true);
    // A missing function gives nullopt, while a function that returns nothing gives an empty
    // vector.
    if (!fn) {
        return std::nullopt;
    }
    std::vector<Engine::LuaValue> results = fn->CallValues(args);
    fn->Release();
    return results;
}

void LuaModule::LuaGC() {
    Ready().Collect();
}

void LuaModule::Close() {
    // The worker uses lua through this object, so it has to finish before anything is dropped. The
    // steps here tolerate a repeat, as the destructor calls Close again after an explicit one.
    if (worker.joinable()) {
        worker.join();
    }
    if (Engine::LuaLooper* looper = loop.Get()) {
        Engine::Object::Destroy(looper);
    }
    loop.Reset();
    lua.reset();
    hasInitCompleted = false;
    closed = true;
}

} // namespace Quernkit

namespace {

// The process's script module, should a fixture leave it open.
const bool resetRegistered = Engine::ResetRegistry::Add("Quernkit::LuaModule", [] {
    // Instance is emptied before Close runs, so code reached from Close finds no module there.
    if (auto module = std::exchange(Quernkit::LuaModule::Instance, nullptr)) {
        module->Close();
    }
});

} // namespace
