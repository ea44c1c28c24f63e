/*
 * Counts calls between Lua and native code through a Lua call hook and stores them frame by frame.
 * Hook adds to the current frame's counters, LateUpdate moves them into the frame list and resets
 * them, and OnDisable writes the list as a CSV table. SetHook is the one place that installs or
 * removes the hook, keeping hooked in step with it. Hook finds its object through _instance, so
 * Awake must have run before calls are counted.
 */
#include "diagnostics/CallCountPerFrameDataManager.h"

#include "diagnostics/DiagnosticsFile.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Time.h"
#include "engine/script/LuaState.h"
#include "foundation/TextureScale.h"
#include "scripthost/LuaModule.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <lua.hpp>

void CallCountPerFrameDataManager::Awake() {
    _instance = this;
    // Taken once, so the table and all screenshots of this object share one folder.
    currentTime = DiagnosticsFile::RunStamp(Engine::LocalTime::Now());
}

void CallCountPerFrameDataManager::OnEnable() {
    SetHook(true);
}

void CallCountPerFrameDataManager::AddNewMethodNameDic(const CallMethodInfo& info) {
    // A linear search over a vector keeps the functions in order of first call, the order
    // TableText prints them in.
    for (CallMethodInfo& known : mCallInfoDicPerMethod) {
        if (known.FuncName == info.FuncName) {
            ++known.ByCallCount;
            return;
        }
    }
    CallMethodInfo first = info;
    // The count passed in is ignored; each call of this method stands for one call.
    first.ByCallCount = 1;
    mCallInfoDicPerMethod.push_back(std::move(first));
}

void CallCountPerFrameDataManager::CountCallsOf(std::shared_ptr<Engine::LuaState> state) {
    // SetHook works on countedState, so the old state must be unhooked before the pointer is
    // replaced.
    SetHook(false);
    countedState = std::move(state);
    if (IsActiveAndEnabled()) {
        SetHook(true);
    }
}

std::filesystem::path CallCountPerFrameDataManager::Folder() const {
    return DiagnosticsFile::DataFolder() / "LuaCallCount" / ("LuaCallInfo" + currentTime);
}

std::shared_ptr<Engine::Texture2D> CallCountPerFrameDataManager::loadFromFile(std::string_view filename,
                                                                              int width, int height) {
    const std::filesystem::path path = std::filesystem::path(filename).make_preferred();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        return nullptr;
    }
    texture->Apply();
    resize(texture.get(), width, height);
    return texture;
}

Engine::Texture2D* CallCountPerFrameDataManager::resize(Engine::Texture2D* texture, int width, int height) {
    if (texture != nullptr) {
        TextureScale::Bilinear(*texture, width, height);
    }
    return texture;
}

Engine::Routine CallCountPerFrameDataManager::ScaleTheTexture(std::string path) {
    auto texture = loadFromFile(path, SCREENTEXTUREWIDTH, SCREENTEXTUREHEIGHT);
    // A missing file and one that does not decode yet both give null, so the wait also covers an
    // image still being written. There is no time limit; OnDisable ends it by stopping all
    // routines.
    while (!texture) {
        co_await Engine::WaitForSeconds{0.1f};
        texture = loadFromFile(path, SCREENTEXTUREWIDTH, SCREENTEXTUREHEIGHT);
    }
    const auto png = texture->EncodeToPNG();
    DiagnosticsFile::WriteText(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                               false);
}

void CallCountPerFrameDataManager::LateUpdate() {
    const int frame = Engine::Time::FrameCount();
    const auto shot = Folder() / (std::to_string(frame) + "tFrameScreen.png");
    // A frame without native calls gets no row, and its count of calls into scripts is dropped by
    // the reset below.
    if (!mCallInfoDicPerMethod.empty()) {
        int total = 0;
        for (const CallMethodInfo& info : mCallInfoDicPerMethod) {
            total += info.ByCallCount;
        }
        mCallCountInfoDicPerFrame.push_back({frame, std::move(mCallInfoDicPerMethod), mNativeCallLuaCount});
        // Ten calls or more make a frame busy, summed over all functions: 4 of one and 6 of
        // another are enough.
        if (total > 9) {
            DiagnosticsFile::CaptureScreen(shot);
        }
    }
    // Each tenth frame is shot whether or not it had calls, giving regular reference pictures.
    if (frame % 10 == 0) {
        DiagnosticsFile::CaptureScreen(shot);
    }
    mNativeCallLuaCount = 0;
    // The vector may have been moved from above; clearing it makes it surely empty for the next
    // frame.
    mCallInfoDicPerMethod.clear();
}

std::string CallCountPerFrameDataManager::TableText() const {
    std::string text = "帧数,Lua调用原生函数,总调用的次数,原生调用Lua的次数\n";
    for (const FrameCalls& f : mCallCountInfoDicPerFrame) {
        std::string names;
        int total = 0;
        // Functions are joined with semicolons to stay in one CSV column. Frame 120 with GetPos 3
        // times, Log once and 2 calls into scripts gives "120,GetPos:3;Log:1;,4,2".
        for (const CallMethodInfo& info : f.calls) {
            names += info.FuncName + ":" + std::to_string(info.ByCallCount) + ";";
            total += info.ByCallCount;
        }
        text += std::to_string(f.frame) + "," + names + "," + std::to_string(total) + "," +
                std::to_string(f.nativeCallLuaCount) + "\n";
    }
    return text;
}

void CallCountPerFrameDataManager::OnDisable() {
    SetHook(false);
    StopAllRoutines();
    // The frame list is not cleared, so after another enabling the table holds the earlier frames
    // as well.
    DiagnosticsFile::WriteText(Folder() / "LuaCallInfo.csv", TableText(), false);
}

void CallCountPerFrameDataManager::OnDestroy() {
    SetHook(false);
}

void CallCountPerFrameDataManager::SetHook(bool on) {
    // The script module's state is a fallback, taken only when switching on with no live state
    // chosen. The weak pointer does not keep a closed state alive.
    if (countedState.expired() && on && Quernkit::LuaModule::Instance) {
        countedState = Quernkit::LuaModule::Instance->State();
    }
    const auto state = countedState.lock();
    if (!state || hooked == on) {
        return;
    }
    // Compiled traces skip call hooks, so the compiler stays off while calls are counted.
    luaJIT_setmode(state->L(), 0, LUAJIT_MODE_ENGINE | (on ? LUAJIT_MODE_OFF : LUAJIT_MODE_ON));
    lua_sethook(state->L(), on ? &Hook : nullptr, on ? LUA_MASKCALL : 0, 0);
    hooked = on;
}

void CallCountPerFrameDataManager::Hook(lua_State* L, lua_Debug* ar) {
    CallCountPerFrameDataManager* self = _instance.Get();
    // Lua passes a hook no user data, hence the static instance. The "nS" request fills in name
    // and what, both read below.
    if (self == nullptr || ar->event != LUA_HOOKCALL || lua_getinfo(L, "nS", ar) == 0) {
        return;
    }
    if (std::strcmp(ar->what, "C") == 0) {
        CallMethodInfo info;
        // Lua derives the name from the calling code and may find none; all such calls share the
        // entry "?".
        info.FuncName = ar->name != nullptr ? ar->name : "?";
        self->AddNewMethodNameDic(info);
        return;
    }
    lua_Debug caller{};
    // Level 0 is the function just entered and level 1 its caller. No caller at all, or a C
    // function there, means the script function was entered from native code.
    if (lua_getstack(L, 1, &caller) == 0 ||
        (lua_getinfo(L, "S", &caller) != 0 && std::strcmp(caller.what, "C") == 0)) {
        ++self->mNativeCallLuaCount;
    }
}
