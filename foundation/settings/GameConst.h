/*
 * Keeps process-wide configuration in static members, so users need no instance. The mutable ones
 * carry initial values that hold until StaticInit overwrites them; the constants are texts and
 * sizes shared across the client. The three query methods at the end look up the preference store
 * under key texts declared here, so their answers can change while the program runs.
 */
#pragma once

#include <string>
#include <vector>

namespace LuaEngine {

// The client's static configuration: build kind, mode switches, shared file and key names, values that
// start-up fills in, and layer numbers resolved by name. StaticInit sets everything; the engine's
// application settings and layer names must be in place before it runs.
class GameConst {
public:
    // Can run more than once: it assigns fresh values and looks the layers up again, which
    // discards changes made to those members since.
    static void StaticInit();

    static inline std::string AppName = "Brix";
    // Until StaticInit knows the build kind, this and the next two values are those of a build
    // that is not a debug build.
    static inline bool IsPublishVersion = true;
    static inline int CurLogLevel = 3;
    static inline int GameFrameRate = 30;
    static inline bool LuaBundleMode = true;
    static inline bool LuaByteMode = true;
    // Not what IsUpdateMode reports; that reads the preference and HeadCodePatchEnable.
    static inline bool UpdateMode = true;
    static inline bool ParseUseFile = true;
    static inline bool ForceIntranet = false;
    // While this is false, IsUpdateMode is false whatever the store holds.
    static inline bool HeadCodePatchEnable = true;
    static inline std::string LuaHeadCode;
    static inline bool RemoteBaseMode = true;
    static inline int pkgOrigRvn = 0;
    // StaticInit empties this mark and the next two, so they have to be filled after it has run.
    static inline std::string PatchSPMark;
    static inline std::string PatchPostfix;
    static inline std::string PatchSerMark;
    static inline std::vector<std::string> NewLineDelimiters{"\n", "\r\n"};
    // The layer numbers stay -1 until StaticInit resolves them. A mask must not be built before
    // that, since shifting by a negative count is undefined.
    static inline int DefaultLayer = -1;
    static inline int WaterLayer = -1;
    static inline int UILayer = -1;
    static inline int UIHideLayer = -1;
    static inline int GroundLayer = -1;
    static inline int PlayerLayer = -1;
    static inline int EffectLayer = -1;
    static inline int TriggerLayer = -1;
    static inline int NPCLayer = -1;
    static inline int Player2Layer = -1;
    static inline int Effect2Layer = -1;
    static inline int toIdleAnimatorHash = 0;

    // Defined in the source file, unlike the inline constants around it, so a static initialiser
    // elsewhere cannot count on it being constructed yet.
    static const std::string AssetDir;
    static inline const std::string LuaCodeDir = "_Code/.LuaCode";
    static inline const std::string LuaStr = "Lua";
    static inline const std::string HeadFile = "head_code";
    static inline const std::string PackageSource = "package_source";
    static inline const std::string FilesTxt = "patch_info";
    static inline const std::string VersionTxt = "patch_version";
    static inline const std::string PackageVersion = "package_version";
    static inline const std::string BundlePackInfoTxt = "bundle_pack_info.txt";
    static inline const std::string CurFiles = "cur_files_info.txt";
    static inline const std::string RemoteBasePrefix = "b_";
    static inline const std::string PartchSerMarkKey = "PatchSerMark";
    static inline const std::string PatchIntegraty = "PatchIntegraty";
    static inline const std::string BaseDownloadedRvn = "BaseDownloadedRvn";
    static inline const std::string WebUrl = "weburl";
    static inline const std::string shaderBundlePath = "res/shaders/shaderbundle";
    // This and the next two are the preference keys behind the queries below. Changing a text
    // abandons the values already stored under it, and the query falls back to its default: update
    // mode off, both kinds of bundle loading on.
    static inline const std::string LuaBundleModeStr = "LuaBundleMode";
    static inline const std::string UpdateModeStr = "UpdateMode";
    static inline const std::string LoadOriginalPrefab = "LoadOriginalPrefab";
    static inline const std::string PreKeyAssetChannel = "PreKeyAssetChannel";
    static constexpr int DesignerResolutionWidth = 1920;
    static constexpr int DesignerResolutionHeight = 1080;

    // Read the key-value store at every call.
    static bool IsUpdateMode();
    // Independent of the LuaBundleMode flag above; the two can differ.
    static bool IsLuaBundleMode();
    static bool IsLoadFromBundle();
};

} // namespace LuaEngine
