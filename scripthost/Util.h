#pragma once

#include "engine/script/LuaFunction.h"
#include "engine/script/LuaValue.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace LuaEngine {

// Static helpers for scripts and for the framework.
class Util {
public:
    // The relative path `name` below `go` when it resolves, else the first transform named `name` found
    // depth first from `go` itself.
    static Engine::Transform* GetParaChild(Engine::GameObject* go, std::string_view name);
    // Pre-order: `t` itself, then each child's subtree in child order.
    static Engine::Transform* GetChildRecurse(Engine::Transform& t, std::string_view name);
    // The object at the relative "/" path below `go`, or below its parent for Peer.
    static Engine::GameObject* Child(Engine::GameObject* go, std::string_view subnode);
    static Engine::GameObject* Child(Engine::Transform* go, std::string_view subnode);
    static Engine::GameObject* Peer(Engine::GameObject* go, std::string_view subnode);
    static Engine::GameObject* Peer(Engine::Transform* go, std::string_view subnode);
    // Deferred destroy of every child, last first.
    static void ClearChild(Engine::Transform* go);
    // False, changing nothing, for none or a layer outside 0..31.
    static bool SetLayer(Engine::GameObject* go, std::string_view layerStr);
    // A name that does not resolve changes nothing.
    static void SetLayerByNameRecursively(Engine::GameObject* go, std::string_view layerName);
    static void SetLayerRecursively(Engine::Transform* node, int layer);
    // Non-zero means active; set only when the own flag differs.
    static void SetGoActive(Engine::GameObject* go, int enabled);

    // Versions and patch marks.
    static std::string GetAppVersionName();
    static std::string GetPackageName();
    static bool IsPublishVersion();
    static int GetPkgOrigRvn();
    static std::string GetPatchPostfix();
    static std::string GetPatchSPMark();
    static std::string GetPatchSerMark();
    static void SetAndSaveSerMark(std::string_view newSerMark);
    static bool IsForceIntranet();
    // Development builds only: switches patching off for the next start.
    static void ClosePatch();
    // Asks the patch server's version file for `serMark`; `callback` gets (remote revision or -1, local
    // revision, package revision) once. Throws when there is no game root.
    static void GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback);

    // Paths.
    static std::string DataPath();
    static std::string GetLuaPath();
    // Created when missing.
    static std::string GetPersistPath();
    static std::string GetLuaBundleFolder(bool is64Bit);
    static bool Is64Bit();
    static bool IsSupportBytecode64() { return true; }
    static bool IsSupportBytecode32() { return true; }
    static std::string GetCurPlatform();
    static std::string GetRuntimePlatform();

    // Device and time.
    static std::string GetOperatingSystem();
    static std::string GetDeviceModel();
    static std::string GetProcessorType();
    static std::string GetSystemMemorySize();
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t GetTime();
    // Local "HH:mm:ss.fff".
    static std::string GetDateTime();
    // Unscaled seconds since start.
    static float GetRealTime();
    static bool IsEditor();
    static void QuitApplication();
    // Throws when there is no game root.
    static Engine::Transform& GetGameManagerTrans();

    // Calls the global `module.func` in the game root's script state; none without a module or function.
    // Throws when there is no game root.
    static std::optional<std::vector<Engine::LuaValue>>
    CallMethod(std::string_view module, std::string_view func,
               const std::vector<Engine::LuaValue>& args = {});
    static void SetCurLogLevel(int level);
    static void Log(std::string_view) {}
    static void LogWarning(std::string_view) {}
    static void LogError(std::string_view) {}
    static void SetTempInfo(std::string_view, int) {}
    static void LogErrorOnScreen(std::string_view msg);
    static void tSet();
    static void tSet2();
    static void tLog(std::string_view log);
    static void tLog2(std::string_view log);

    // Files. In publish builds every path must lie inside the data, package or temporary cache folders;
    // any other path throws.
    static std::string md5(std::string_view source);
    static std::string md5file(std::string_view file);
    static std::string GetFileText(std::string_view path);
    static std::vector<std::string> GetFilesName(std::string_view path);
    static std::vector<std::string> GetLuaFiles(std::string_view rootPath);
    static bool Exists(std::string_view path, bool isDir);
    static void DelFile(std::string_view path);
    static void DelDirectory(std::string_view path);
    static void EmptyDirectory(std::string_view path);

private:
    static void SetLayerTree(Engine::Transform& t, int layer);
    static std::filesystem::path Allowed(std::string_view path);
};

} // namespace LuaEngine
