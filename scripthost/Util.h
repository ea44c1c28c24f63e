#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaValue.h"
#include "foundation/SceneGraph.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LuaEngine {

// Static helpers for scripts and for the framework.
class Util : public Quern::SceneGraph {
public:
    // Every lazy effect player of the tree (inactive objects too when asked): stopped first when disabling,
    // then enabled or disabled.
    static void EnableAllLazyEffect(Engine::Transform& trans, bool isEnabled, bool includeInactive);
    // Non-zero enables; inactive objects included. None is ignored.
    static void EnableTransformLazyEffect(Engine::Transform* trans, int isEnabled);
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
    // The package's and the document folder's version files as text.
    static void GetStreamingAssetsPatchVersion(std::string& version);
    static void GetDocumentPatchVersion(std::string& version);
    // Copies every file of the local file list from the package into the document resources folder.
    static void CopyFilesFromStreamingAssets2Document();
    // Development builds only: switches patching off for the next start.
    static void ClosePatch();
    // Asks the patch server's version file for `serMark`; `callback` gets (remote revision or -1, local
    // revision, package revision) once. Throws when there is no game root.
    static void GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback);

    // Paths.
    static std::string DataPath();
    // The package's bundle folder as the platform's loaders address it.
    static std::string AppContentPath();
    static std::string GetRelativePath();
    // The document resources folder, or `secondDir` inside it; created when missing.
    static std::string GetAndCreatePathInDoc(std::optional<std::string_view> secondDir = std::nullopt);
    // Root of the protocol description files for the current script mode.
    static std::string ProtoRootPath();
    // The full path of a script-bundle file, data-folder copy first; none outside script-bundle mode or
    // when it is in neither place.
    static std::optional<std::string> AuxGetClientPath(std::string_view inName);
    static std::string AuxGetPbPath(std::string_view inName);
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
    static std::string GetGraphicsShaderLevel();
    // "No_Network", "Wifi" (local-area network), "Mobile_Network" (carrier network) or "Unknown".
    static std::string GetNetWorkEnvironment();
    static bool NetAvailable();
    static bool IsWifi();
    // The hexadecimal address of the best-ranked interface (wireless, then Ethernet); empty without one,
    // "can't_get_mac_adress" when the interfaces cannot be listed.
    static std::string GetMacAddress();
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

    // Memory and collection.
    static inline int MemoryClearCD = 300;
    static inline float targetClearTime = 0;
    static void SetMemoryClearCD(int cd) { MemoryClearCD = cd; }
    // Unforced calls (`forceGC` other than 1) within MemoryClearCD seconds of the last run do nothing.
    static void ClearMemory(int forceGC);
    // Native code has no managed heap to collect.
    static void CS_GC() {}
    static void GCCShap() {}
    static void Res_UnloadAllUnused();
    // A full collection of the game root's script state, when there is one.
    static void Lua_GC();
    // The step multiplier of the game root's script state's incremental collector.
    static void SetLuaGcStepCount(int stepCount);
    // Logs every object the game root's script state holds for the scripts, one line each.
    static void PrintLuaObjects();
    // `callback` (a function, or nil to remove) runs on each low-memory warning.
    static void RegisterLowMemoryCallback(Engine::LuaFunction callback);

    // Frame rate and rendering switches.
    static int GetTargetFrameRate();
    // 0 or less restores the game's frame rate.
    static void SetTargetFrameRate(int targeRate);
    static void FogEnable(bool enable);
    static void SetShaderLog(int lodValue);
    // Hard shadows only when true, none when false.
    static void DynamicShadowsEnable(bool enable);
    // Every renderer of the active objects in the loaded scenes stops receiving shadows, except those whose
    // exact kind is the skinned-mesh renderer.
    static void SetAllReceiveShadowsOff();
    // This build has no frame-rate counter package, so there is nothing to show or dispose.
    static void openFPSCounter(bool) {}
    static void PlayVideo(std::string_view videoPath, Engine::Color background, int mode);
    static void WaterDepthEnable(bool enable);
    // A non-empty name becomes the effects' hide-layer name; empty or none is ignored.
    static void ChangeEffectHideLayer(std::optional<std::string> layerName);
    static void ShakePhone();

    static void ResetForTests();

private:
    static std::filesystem::path Allowed(std::string_view path);
    static void OnLowMemory();

    static inline Engine::LuaFunction lowMemoryCallback;
    static inline int lowMemoryHandler = 0;
};

} // namespace LuaEngine
