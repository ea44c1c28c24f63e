#pragma once

#include "diagnostics/CallMethodInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class LuaState;
class Texture2D;
} // namespace Engine
struct lua_State;
struct lua_Debug;

// Counts per frame the script layer's calls into native functions and native code's calls into scripts,
// shoots busy frames and writes the counts as a table when disabled.
class CallCountPerFrameDataManager : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CallCountPerFrameDataManager"; }

    static constexpr int SCREENTEXTUREWIDTH = 300;
    static constexpr int SCREENTEXTUREHEIGHT = 169;

    // One finished frame with calls.
    struct FrameCalls {
        int frame = 0;
        std::vector<CallMethodInfo> calls; // in order of first call
        int nativeCallLuaCount = 0;
    };

    static CallCountPerFrameDataManager* Instance() { return _instance.Get(); }

    // Counts one call of `info.FuncName` in the current frame.
    void AddNewMethodNameDic(const CallMethodInfo& info);
    int MNativeCallLuaCount() const { return mNativeCallLuaCount; }
    void SetMNativeCallLuaCount(int value) { mNativeCallLuaCount = value; }

    // Reports the calls of `state` while enabled: each call of a native function by its name, and each
    // script function entered from native code. The script module's state when none is given.
    void CountCallsOf(std::shared_ptr<Engine::LuaState> state);

    // The image file at `filename` ("/" as separator) scaled to width x height; none when it is missing or
    // not an image.
    static std::shared_ptr<Engine::Texture2D> loadFromFile(std::string_view filename, int width, int height);
    static Engine::Texture2D* resize(Engine::Texture2D* texture, int width, int height);
    // Waits for the image at `path` in steps of 0.1 s, then writes it back scaled to the screenshot size.
    Engine::Routine ScaleTheTexture(std::string path);

    const std::vector<FrameCalls>& Frames() const { return mCallCountInfoDicPerFrame; }
    std::filesystem::path Folder() const;
    std::string TableText() const;

    std::string currentTime;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void Hook(lua_State* L, lua_Debug* ar);
    void SetHook(bool on);

    static inline Engine::Ref<CallCountPerFrameDataManager> _instance;
    std::vector<CallMethodInfo> mCallInfoDicPerMethod;
    std::vector<FrameCalls> mCallCountInfoDicPerFrame;
    int mNativeCallLuaCount = 0;
    std::weak_ptr<Engine::LuaState> countedState;
    bool hooked = false;
};
