/*
 * Exposes the C++ Util helpers to Lua as one static library named Util. Register pairs script
 * names with functions that templates generate from the address of a Util member, so the C++
 * signature determines the arguments and results. Three hand-written functions in the anonymous
 * namespace cover the rest: CallMethod with its open-ended arguments and results, and the two call
 * forms of GetAndCreatePathInDoc. Entries with two signatures go through LuaOverloads, and three
 * others are variables with a getter.
 */
#include "scripthost/LuaEngine_UtilWrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/Util.h"

using LuaEngine::Util;

namespace {

// (module, func, ...): the function's results, or nil.
int CallMethod(lua_State* L) {
    return Engine::LuaBindDetail::Guarded(L, [L] {
        std::string module(luaL_checkstring(L, 1));
        std::string func(luaL_checkstring(L, 2));
        std::vector<Engine::LuaValue> args;
        // Arguments past the two names start at index 3: CallMethod("Bag", "Open", 5, true) has a
        // top of 4, so i takes 3 and 4 and two values are collected. The top is read again on each
        // pass, so converting a value has to leave the stack height unchanged.
        for (int i = 3; i <= lua_gettop(L); ++i) {
            args.push_back(Engine::LuaValue::From(L, i));
        }
        auto results = Util::CallMethod(module, func, args);
        // No result set and an empty one differ: the first gives the script a single nil, while
        // the second goes through the loop without a push and returns 0 values.
        if (!results) {
            lua_pushnil(L);
            return 1;
        }
        // Pushed in order, so the first result ends up lowest and becomes the script's first
        // return value.
        for (const Engine::LuaValue& v : *results) {
            v.Push(L);
        }
        return static_cast<int>(results->size());
    });
}

// PathInDoc and PathInDocOf give each call form a function of its own with a single signature,
// whose address can serve as a template argument.
std::string PathInDoc() {
    return Util::GetAndCreatePathInDoc();
}
std::string PathInDocOf(std::string_view secondDir) {
    return Util::GetAndCreatePathInDoc(secondDir);
}

} // namespace

void LuaEngine_UtilWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("Util");
    // A bare address works only while the Util function has a single signature. Adding an overload
    // makes the address ambiguous and stops this compiling; the entry then needs casts, as Child
    // and Peer have. The string is what scripts look up, so a C++ rename should leave it alone.
    r.Function("GetAppVersionName", &LuaFunctionOf<&Util::GetAppVersionName>);
    r.Function("GetPackageName", &LuaFunctionOf<&Util::GetPackageName>);
    r.Function("IsPublishVersion", &LuaFunctionOf<&Util::IsPublishVersion>);
    r.Function("GetPkgOrigRvn", &LuaFunctionOf<&Util::GetPkgOrigRvn>);
    r.Function("GetPatchPostfix", &LuaFunctionOf<&Util::GetPatchPostfix>);
    r.Function("GetPatchSPMark", &LuaFunctionOf<&Util::GetPatchSPMark>);
    r.Function("GetPatchSerMark", &LuaFunctionOf<&Util::GetPatchSerMark>);
    r.Function("SetAndSaveSerMark", &LuaFunctionOf<&Util::SetAndSaveSerMark>);
    r.Function("IsForceIntranet", &LuaFunctionOf<&Util::IsForceIntranet>);
    r.Function("ClosePatch", &LuaFunctionOf<&Util::ClosePatch>);
    r.Function("GetRemotePatchInfo", &LuaFunctionOf<&Util::GetRemotePatchInfo>);
    // A variable, not a function: the getter supplies its value when a script reads it, and the
    // null stands where a setter would go.
    r.Var("DataPath", &LuaGetter<&Util::DataPath>, nullptr);
    r.Function("GetLuaPath", &LuaFunctionOf<&Util::GetLuaPath>);
    r.Function("GetPersistPath", &LuaFunctionOf<&Util::GetPersistPath>);
    r.Function("GetLuaBundleFolder", &LuaFunctionOf<&Util::GetLuaBundleFolder>);
    r.Function("Is64Bit", &LuaFunctionOf<&Util::Is64Bit>);
    r.Function("IsSupportBytecode64", &LuaFunctionOf<&Util::IsSupportBytecode64>);
    r.Function("IsSupportBytecode32", &LuaFunctionOf<&Util::IsSupportBytecode32>);
    r.Function("GetCurPlatform", &LuaFunctionOf<&Util::GetCurPlatform>);
    r.Function("GetRuntimePlatform", &LuaFunctionOf<&Util::GetRuntimePlatform>);
    r.Function("GetOperatingSystem", &LuaFunctionOf<&Util::GetOperatingSystem>);
    r.Function("GetDeviceModel", &LuaFunctionOf<&Util::GetDeviceModel>);
    r.Function("GetProcessorType", &LuaFunctionOf<&Util::GetProcessorType>);
    r.Function("GetSystemMemorySize", &LuaFunctionOf<&Util::GetSystemMemorySize>);
    r.Function("GetTime", &LuaFunctionOf<&Util::GetTime>);
    r.Function("GetDateTime", &LuaFunctionOf<&Util::GetDateTime>);
    r.Function("GetRealTime", &LuaFunctionOf<&Util::GetRealTime>);
    r.Function("IsEditor", &LuaFunctionOf<&Util::IsEditor>);
    r.Function("QuitApplication", &LuaFunctionOf<&Util::QuitApplication>);
    r.Function("GetGameManagerTrans", &LuaFunctionOf<&Util::GetGameManagerTrans>);
    // The wrapper from the anonymous namespace above, not Util::CallMethod, whose vector and
    // optional types need the unpacking done there.
    r.Function("CallMethod", &CallMethod);
    r.Function("SetCurLogLevel", &LuaFunctionOf<&Util::SetCurLogLevel>);
    r.Function("Log", &LuaFunctionOf<&Util::Log>);
    r.Function("LogWarning", &LuaFunctionOf<&Util::LogWarning>);
    r.Function("LogError", &LuaFunctionOf<&Util::LogError>);
    r.Function("SetTempInfo", &LuaFunctionOf<&Util::SetTempInfo>);
    r.Function("LogErrorOnScreen", &LuaFunctionOf<&Util::LogErrorOnScreen>);
    r.Function("tSet", &LuaFunctionOf<&Util::tSet>);
    r.Function("tSet2", &LuaFunctionOf<&Util::tSet2>);
    r.Function("tLog", &LuaFunctionOf<&Util::tLog>);
    r.Function("tLog2", &LuaFunctionOf<&Util::tLog2>);
    // The casts pick one overload each, since &Util::Child alone names both. They differ only in
    // the first parameter, GameObject or Transform, so the type of the script's first argument has
    // to decide between them.
    r.Function("Child",
               &LuaOverloads<static_cast<GameObject* (*)(GameObject*, std::string_view)>(&Util::Child),
                             static_cast<GameObject* (*)(Transform*, std::string_view)>(&Util::Child)>);
    // Same pair of signatures as Child; if either changes in Util, the cast finds no match and
    // compilation fails here.
    r.Function("Peer",
               &LuaOverloads<static_cast<GameObject* (*)(GameObject*, std::string_view)>(&Util::Peer),
                             static_cast<GameObject* (*)(Transform*, std::string_view)>(&Util::Peer)>);
    r.Function("GetParaChild", &LuaFunctionOf<&Util::GetParaChild>);
    r.Function("GetChildRecurse", &LuaFunctionOf<&Util::GetChildRecurse>);
    r.Function("ClearChild", &LuaFunctionOf<&Util::ClearChild>);
    r.Function("SetLayer", &LuaFunctionOf<&Util::SetLayer>);
    r.Function("SetLayerByNameRecursively", &LuaFunctionOf<&Util::SetLayerByNameRecursively>);
    r.Function("SetLayerRecursively", &LuaFunctionOf<&Util::SetLayerRecursively>);
    r.Function("SetGoActive", &LuaFunctionOf<&Util::SetGoActive>);
    r.Function("md5", &LuaFunctionOf<&Util::md5>);
    r.Function("md5file", &LuaFunctionOf<&Util::md5file>);
    r.Function("GetFileText", &LuaFunctionOf<&Util::GetFileText>);
    r.Function("GetFilesName", &LuaFunctionOf<&Util::GetFilesName>);
    r.Function("GetLuaFiles", &LuaFunctionOf<&Util::GetLuaFiles>);
    r.Function("Exists", &LuaFunctionOf<&Util::Exists>);
    r.Function("DelFile", &LuaFunctionOf<&Util::DelFile>);
    r.Function("DelDirectory", &LuaFunctionOf<&Util::DelDirectory>);
    r.Function("EmptyDirectory", &LuaFunctionOf<&Util::EmptyDirectory>);
    r.Function("GetStreamingAssetsPatchVersion", &LuaFunctionOf<&Util::GetStreamingAssetsPatchVersion>);
    r.Function("GetDocumentPatchVersion", &LuaFunctionOf<&Util::GetDocumentPatchVersion>);
    r.Function("CopyFilesFromStreamingAssets2Document",
               &LuaFunctionOf<&Util::CopyFilesFromStreamingAssets2Document>);
    r.Function("AppContentPath", &LuaFunctionOf<&Util::AppContentPath>);
    r.Function("GetRelativePath", &LuaFunctionOf<&Util::GetRelativePath>);
    // These two differ in argument count, not type: a call without arguments suits PathInDoc, one
    // with a string suits PathInDocOf.
    r.Function("GetAndCreatePathInDoc", &LuaOverloads<&PathInDoc, &PathInDocOf>);
    r.Function("ProtoRootPath", &LuaFunctionOf<&Util::ProtoRootPath>);
    r.Function("AuxGetClientPath", &LuaFunctionOf<&Util::AuxGetClientPath>);
    r.Function("AuxGetPbPath", &LuaFunctionOf<&Util::AuxGetPbPath>);
    r.Function("GetGraphicsShaderLevel", &LuaFunctionOf<&Util::GetGraphicsShaderLevel>);
    r.Function("SetTransformScale", &LuaFunctionOf<&Util::SetTransformScale>);
    r.Function("EnableTransformLazyEffect", &LuaFunctionOf<&Util::EnableTransformLazyEffect>);
    r.Function("SetMemoryClearCD", &LuaFunctionOf<&Util::SetMemoryClearCD>);
    r.Function("ClearMemory", &LuaFunctionOf<&Util::ClearMemory>);
    r.Function("CS_GC", &LuaFunctionOf<&Util::CS_GC>);
    r.Function("GCCShap", &LuaFunctionOf<&Util::GCCShap>);
    r.Function("Res_UnloadAllUnused", &LuaFunctionOf<&Util::Res_UnloadAllUnused>);
    r.Function("Lua_GC", &LuaFunctionOf<&Util::Lua_GC>);
    r.Function("SetLuaGcStepCount", &LuaFunctionOf<&Util::SetLuaGcStepCount>);
    r.Function("PrintLuaObjects", &LuaFunctionOf<&Util::PrintLuaObjects>);
    r.Function("openFPSCounter", &LuaFunctionOf<&Util::openFPSCounter>);
    r.Function("RegisterLowMemoryCallback", &LuaFunctionOf<&Util::RegisterLowMemoryCallback>);
    r.Function("GetTargetFrameRate", &LuaFunctionOf<&Util::GetTargetFrameRate>);
    r.Function("SetTargetFrameRate", &LuaFunctionOf<&Util::SetTargetFrameRate>);
    r.Function("FogEnable", &LuaFunctionOf<&Util::FogEnable>);
    r.Function("SetShaderLog", &LuaFunctionOf<&Util::SetShaderLog>);
    r.Function("DynamicShadowsEnable", &LuaFunctionOf<&Util::DynamicShadowsEnable>);
    r.Function("SetAllReceiveShadowsOff", &LuaFunctionOf<&Util::SetAllReceiveShadowsOff>);
    r.Function("PlayVideo", &LuaFunctionOf<&Util::PlayVideo>);
    r.Function("WaterDepthEnable", &LuaFunctionOf<&Util::WaterDepthEnable>);
    r.Function("ChangeEffectHideLayer", &LuaFunctionOf<&Util::ChangeEffectHideLayer>);
    r.Function("ShakePhone", &LuaFunctionOf<&Util::ShakePhone>);
    r.Function("GetNetWorkEnvironment", &LuaFunctionOf<&Util::GetNetWorkEnvironment>);
    // Read through getters like DataPath, so the value is whatever the getter returns at the time
    // of the read.
    r.Var("NetAvailable", &LuaGetter<&Util::NetAvailable>, nullptr);
    r.Var("IsWifi", &LuaGetter<&Util::IsWifi>, nullptr);
    r.Function("GetMacAddress", &LuaFunctionOf<&Util::GetMacAddress>);
    // Closes the library opened by BeginStaticLib; entries have to be added between the two.
    r.EndStaticLib();
}
