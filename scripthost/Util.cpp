/*
 * Implements the static helpers that scripts call for versions, paths, device facts, files, memory
 * and rendering switches. Many just forward to an engine or framework setting; the rest add a rule
 * of their own. File helpers pass their path through Allowed before touching the disk. Calls that
 * need the game root throw without one, whereas the collector helpers quietly do nothing. The only
 * state kept here is the time of the next memory clearing and the low-memory callback with its
 * handler id, and ResetForTests restores both.
 */
#include "scripthost/Util.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Handheld.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/script/LuaObjectTranslator.h"
#include "engine/script/LuaState.h"
#include "foundation/GameRoot.h"
#include "foundation/IGameRoot.h"
#include "foundation/PathGuard.h"
#include "foundation/QTool.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/log/Debug.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/depth/CustomDepthGen.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/PlayControl.h"
#include "scripthost/LuaModule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/utsname.h>
#include <typeinfo>

namespace LuaEngine {

void Util::EnableAllLazyEffect(Engine::Transform& trans, bool isEnabled, bool includeInactive) {
    BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(trans, isEnabled, includeInactive);
}
void Util::EnableTransformLazyEffect(Engine::Transform* trans, int isEnabled) {
    if (trans != nullptr) {
        EnableAllLazyEffect(*trans, isEnabled != 0, true);
    }
}

namespace {

// Turns a missing game root into an exception, so GetGameManagerTrans and CallMethod can go on
// without a null check.
Engine::Component& RootObject() {
    Engine::Component* game = Quern::GameRoot::Get();
    if (game == nullptr) {
        throw std::runtime_error("The object of type 'QkGame' has been destroyed or does not exist");
    }
    return *game;
}

} // namespace

std::string Util::GetAppVersionName() {
    return Engine::Application::Version();
}
std::string Util::GetPackageName() {
    return Engine::Application::Identifier();
}
bool Util::IsPublishVersion() {
    return GameConst::IsPublishVersion;
}
int Util::GetPkgOrigRvn() {
    return GameConst::pkgOrigRvn;
}
std::string Util::GetPatchPostfix() {
    return GameConst::PatchPostfix;
}
std::string Util::GetPatchSPMark() {
    return GameConst::PatchSPMark;
}
std::string Util::GetPatchSerMark() {
    return GameConst::PatchSerMark;
}
void Util::SetAndSaveSerMark(std::string_view newSerMark) {
    // The value in memory changes along with the stored one, so GetPatchSerMark returns the new
    // mark at once, without a restart.
    GameConst::PatchSerMark = std::string(newSerMark);
    Engine::PlayerPrefs::SetString(GameConst::PartchSerMarkKey, newSerMark);
    Engine::PlayerPrefs::Save();
}
void Util::GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback) {
    auto* game = Quern::GameRoot::As<Quern::IGameRoot>();
    if (game == nullptr) {
        throw std::runtime_error("no game root");
    }
    game->GetRemotePatchInfo(serMark, std::move(callback));
}

bool Util::IsForceIntranet() {
    return GameConst::ForceIntranet;
}

namespace {

// Copies the bytes one for one, with no trimming or decoding; a line break at the end of a version
// file stays in the text.
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void Util::GetStreamingAssetsPatchVersion(std::string& version) {
    version = Text(Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + GameConst::VersionTxt));
}
void Util::GetDocumentPatchVersion(std::string& version) {
    auto loader = Quern::LoaderFactory::LoadBytes(GameConst::VersionTxt, Quern::LoaderMode::Sync);
    // Cleared first, so that a missing file gives an empty version and not the caller's old text.
    version.clear();
    if (loader && loader->Bytes()) {
        version = Text(*loader->Bytes());
    }
    if (loader) {
        // Disposed only after Text has copied the bytes, since they are read through the loader.
        loader->ForceDispose();
    }
}
// Each listed name is appended to the roots by plain concatenation, so the roots must end in a
// separator. Folders are created as needed and existing files are overwritten. An exception from
// any file ends the copy, leaving the files already written in place.
void Util::CopyFilesFromStreamingAssets2Document() {
    const std::string docRoot = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    const std::string appRoot = AppContentPath();
    const bool android = Engine::Application::Platform() == Engine::RuntimePlatform::Android;
    Quern::LoaderFactory::TraverseLocalFilesTxt([&](const std::string& name) {
        std::filesystem::path dest(docRoot + name);
        std::filesystem::create_directories(dest.parent_path());
        // On Android the package content sits inside an archive, which copy_file cannot open, so
        // there the bytes are read through the resource module and written out.
        if (!android) {
            std::filesystem::copy_file(appRoot + name, dest,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
        // A frame for each file releases the Java local references made while loading it;
        // otherwise they could pile up over a long file list. It has to be popped on the exception
        // path as well, which is why the catch pops and rethrows.
        Engine::JavaBridge::PushLocalFrame(16);
        try {
            auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
                Quern::QResourceModule::BundlesPathRelative() + name);
            std::ofstream(dest, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        } catch (...) {
            Engine::JavaBridge::PopLocalFrame();
            throw;
        }
        Engine::JavaBridge::PopLocalFrame();
    });
}
void Util::ClosePatch() {
    if (Debug::isDebugBuild()) {
        Engine::PlayerPrefs::SetInt(GameConst::UpdateModeStr, 0);
    }
}

std::string Util::DataPath() {
    return Quern::QResourceModule::GetAppDataPath();
}
std::string Util::AppContentPath() {
    if (Engine::Application::Platform() == Engine::RuntimePlatform::Android) {
        return "jar:file://" + Engine::Application::DataPath() + "!/assets/bundles/android/";
    }
    return Quern::QResourceModule::BundlesPathWithoutFileProtocol();
}
std::string Util::GetRelativePath() {
    if (Engine::Application::IsMobilePlatform()) {
        return "file:///" + DataPath();
    }
    return "file://" + Engine::Application::StreamingAssetsPath() + "/";
}
std::string Util::GetAndCreatePathInDoc(std::optional<std::string_view> secondDir) {
    std::string path = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    if (secondDir) {
        // The doubled slashes name the same folder as single ones, but they stay in the returned
        // text, so compare such results as paths and not as strings.
        path += "//" + std::string(*secondDir) + "//";
    }
    std::filesystem::create_directories(path);
    return path;
}
// Three cases: the source tree outside script-bundle mode, the document folder when updates are
// on, and otherwise the bundles of the package.
std::string Util::ProtoRootPath() {
    if (!GameConst::IsLuaBundleMode()) {
        return "Assets/_Code/.LuaCode";
    }
    if (GameConst::IsUpdateMode()) {
        return Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "lua/";
    }
    return Quern::QResourceModule::BundlesPathWithoutFileProtocol() + "lua/";
}
std::optional<std::string> Util::AuxGetClientPath(std::string_view inName) {
    if (!GameConst::IsLuaBundleMode()) {
        return std::nullopt;
    }
    // The lookup uses the lower-cased name, so Lua/Proto/Login.pb is searched for as
    // lua/proto/login.pb.
    const std::string name = Engine::AsciiCase::Lower(inName);
    return Quern::QResourceModule::GetResourceFullPath(name, false, true);
}
// Falls back to the source tree both outside script-bundle mode and when the bundle lookup finds
// nothing. The fallback keeps the case of the name: Login.pb ends up as
// Assets/_Code/.LuaCode/Proto/Login.pb.
std::string Util::AuxGetPbPath(std::string_view inName) {
    if (auto path = AuxGetClientPath("Lua/Proto/" + std::string(inName))) {
        return *path;
    }
    return "Assets/_Code/.LuaCode/Proto/" + std::string(inName);
}
std::string Util::GetLuaPath() {
    return Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + "/lua/";
}
std::string Util::GetPersistPath() {
    std::string path = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    std::filesystem::create_directories(path);
    return path;
}
std::string Util::GetLuaBundleFolder(bool is64Bit) {
    return Engine::TextFormat::Format("lua{0}", std::string(is64Bit ? "64" : "32"));
}
bool Util::Is64Bit() {
    return Engine::Application::Is64BitProcess();
}
std::string Util::GetCurPlatform() {
    return Quern::QResourceModule::GetBuildPlatformName();
}
std::string Util::GetRuntimePlatform() {
    return Quern::QResourceModule::GetRuntimePlatformName();
}

std::string Util::GetOperatingSystem() {
    return Engine::Application::OperatingSystem();
}
std::string Util::GetDeviceModel() {
    return Engine::Application::DeviceModel();
}
// The machine name reported by the kernel, such as aarch64 or x86_64; empty when uname fails.
std::string Util::GetProcessorType() {
    utsname info{};
    return ::uname(&info) == 0 ? std::string(info.machine) : std::string();
}
std::string Util::GetSystemMemorySize() {
    return std::to_string(Engine::Application::SystemMemorySize());
}
std::string Util::GetGraphicsShaderLevel() {
    return std::to_string(Engine::Application::GraphicsShaderLevel());
}
std::string Util::GetNetWorkEnvironment() {
    switch (Engine::Application::InternetReachability()) {
    case Engine::NetworkReachability::NotReachable:
        return "No_Network";
    case Engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        return "Wifi";
    case Engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        return "Mobile_Network";
    }
    // Reached only for a value outside the three cases above.
    return "Unknown";
}
bool Util::NetAvailable() {
    return Engine::Application::InternetReachability() != Engine::NetworkReachability::NotReachable;
}
bool Util::IsWifi() {
    return Engine::Application::InternetReachability() ==
           Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

namespace {

// A file that is missing or unreadable gives an empty string, not an error. GetMacAddress and
// MacRank count on that, since an interface need not have each file they ask for.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// 5 for a wireless interface, 4 for Ethernet, 0 for any other kind.
int MacRank(const std::filesystem::path& dir) {
    constexpr const char* kEthernet = "1";
    // Tested before the type, because wireless interfaces commonly report the Ethernet type too
    // and would otherwise rank 4.
    if (std::filesystem::exists(dir / "wireless") || std::filesystem::exists(dir / "phy80211")) {
        return 5;
    }
    return FirstLine(dir / "type") == kEthernet ? 4 : 0;
}

} // namespace

// Lists the interfaces, orders them by index and keeps the address of the best rank. With lo
// (index 1, rank 0), eth0 (2, rank 4) and wlan0 (3, rank 5), lo is skipped, eth0 is taken and
// wlan0 then replaces it. The result has no colons and is in upper case, so a leading 0a:1b
// becomes 0A1B.
std::string Util::GetMacAddress() {
    std::error_code ec;
    std::filesystem::directory_iterator it(Engine::Application::networkClassFolder, ec);
    if (ec) {
        return "can't_get_mac_adress";
    }
    std::vector<std::pair<int, std::filesystem::path>> interfaces;
    for (const auto& entry : it) {
        int index = 0;
        try {
            // stoi throws on an empty or non-numeric line; the index then stays 0 and the
            // interface is still considered, ahead of those with a positive index.
            index = std::stoi(FirstLine(entry.path() / "ifindex"));
        } catch (const std::exception&) {
        }
        interfaces.emplace_back(index, entry.path());
    }
    // Directory order is unspecified, so sorting by index, then path, makes the choice repeatable.
    std::sort(interfaces.begin(), interfaces.end());
    std::string mac;
    int bestRank = 0;
    for (const auto& [index, dir] : interfaces) {
        const int rank = MacRank(dir);
        // Only a strictly higher rank wins, so among equals the lowest index is kept, and rank 0
        // never qualifies.
        if (rank <= bestRank) {
            continue;
        }
        bestRank = rank;
        std::string address = FirstLine(dir / "address");
        std::erase(address, ':');
        address = Engine::AsciiCase::Upper(address);
        if (!address.empty()) {
            mac = address;
        }
    }
    return mac;
}
std::int64_t Util::GetTime() {
    auto since = Engine::SystemClock::Now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}
std::string Util::GetDateTime() {
    Engine::LocalTime t = Engine::LocalTime::Now();
    char text[32];
    // The division cuts microseconds down to milliseconds without rounding: 123999 prints as 123.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.microsecond / 1000);
    return text;
}
float Util::GetRealTime() {
    return Engine::Time::RealtimeSinceStartup();
}
bool Util::IsEditor() {
    return Engine::Application::IsEditor();
}
void Util::QuitApplication() {
    Engine::Application::Quit();
}
Engine::Transform& Util::GetGameManagerTrans() {
    return RootObject().GetTransform();
}

std::optional<std::vector<Engine::LuaValue>> Util::CallMethod(std::string_view module, std::string_view func,
                                                              const std::vector<Engine::LuaValue>& args) {
    // Called only for its exception when there is no game root; the returned object is not needed.
    RootObject();
    // Holding a shared pointer keeps the module alive during the call, even if the script replaces
    // or clears Instance.
    std::shared_ptr<Quernkit::LuaModule> lua = Quernkit::LuaModule::Instance;
    if (!lua) {
        return std::nullopt;
    }
    // The two names are joined with a dot: Main and Start become Main.Start.
    return lua->CallFunction(std::string(module) + "." + std::string(func), args);
}
void Util::SetCurLogLevel(int level) {
    GameConst::CurLogLevel = level;
}
void Util::LogErrorOnScreen(std::string_view msg) {
    BrixFramework::BrixOutLog::LogError(msg);
}
void Util::tSet() {
    BrixFramework::BrixOutLog::tSet();
}
void Util::tSet2() {
    BrixFramework::BrixOutLog::tSet2();
}
void Util::tLog(std::string_view log) {
    BrixFramework::BrixOutLog::tLog(log);
}
void Util::tLog2(std::string_view log) {
    BrixFramework::BrixOutLog::tLog2(log);
}

// Gate for the file helpers from md5file to EmptyDirectory. Debug builds get the path back as
// given; other builds make it absolute against the working directory and confine it to the four
// application folders, or throw. Callers must use the returned path and not their argument,
// because the returned one is what was checked.
std::filesystem::path Util::Allowed(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (Debug::isDebugBuild()) {
        return p;
    }
    using Engine::Application;
    auto inside =
        Quern::PathGuard::Confine(std::filesystem::absolute(p),
                                  {Application::DataPath(), Application::PersistentDataPath(),
                                   Application::StreamingAssetsPath(), Application::TemporaryCachePath()});
    if (!inside) {
        throw std::runtime_error("path outside the application folders: " + std::string(path));
    }
    return *inside;
}

std::string Util::md5(std::string_view source) {
    return Quern::QTool::MD5_bytes(source);
}

// Each failure, whether a refused path, a missing file or an error while hashing, comes out as one
// runtime_error with the same prefix. The check for a regular file gives a folder the same message
// as a missing file.
std::string Util::md5file(std::string_view file) {
    try {
        std::filesystem::path p = Allowed(file);
        if (!std::filesystem::is_regular_file(p)) {
            throw std::runtime_error("Could not find file '" + p.string() + "'");
        }
        return Quern::QTool::MD5_File(p.string());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

std::string Util::GetFileText(std::string_view path) {
    std::filesystem::path p = Allowed(path);
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Could not find file '" + p.string() + "'");
    }
    // Reads the whole file into memory as raw bytes, with no decoding.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists the files directly inside the folder, not those in subfolders, as full paths despite the
// name. They are sorted because directory order is unspecified. A missing folder throws from the
// iterator.
std::vector<std::string> Util::GetFilesName(std::string_view path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Allowed(path))) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Util::GetLuaFiles(std::string_view rootPath) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Allowed(rootPath))) {
        // The extension must match exactly, case included: a.lua is listed, while a.LUA and
        // a.lua.bytes are not.
        if (entry.is_regular_file() && entry.path().extension() == ".lua") {
            names.push_back(entry.path().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The kind must match as well: an existing folder gives false when isDir is false.
bool Util::Exists(std::string_view path, bool isDir) {
    std::filesystem::path p = Allowed(path);
    return isDir ? std::filesystem::is_directory(p) : std::filesystem::is_regular_file(p);
}

// A missing path or a folder is left alone without an error; folders need DelDirectory.
void Util::DelFile(std::string_view path) {
    std::filesystem::path p = Allowed(path);
    if (std::filesystem::is_regular_file(p)) {
        std::filesystem::remove(p);
    }
}

void Util::DelDirectory(std::string_view path) {
    std::filesystem::path p = Allowed(path);
    if (std::filesystem::is_directory(p)) {
        std::filesystem::remove_all(p);
    }
}

// Removes the content but keeps the folder itself. Files go during the walk; subfolders are
// collected and removed afterwards, so that no tree is deleted while the iterator is still open.
// For a link to a folder, remove_all deletes the link and not its target.
void Util::EmptyDirectory(std::string_view path) {
    std::filesystem::path p = Allowed(path);
    if (!std::filesystem::is_directory(p)) {
        return;
    }
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(p)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else {
            std::filesystem::remove(entry.path());
        }
    }
    for (const auto& folder : folders) {
        std::filesystem::remove_all(folder);
    }
}

// With the default of 300, a run at second 100 sets the next time to 400: an unforced call at 250
// returns early, one at 400 runs. A forced call skips the test but still restarts the interval. A
// changed MemoryClearCD takes effect from the next run, because the current limit is already
// computed.
void Util::ClearMemory(int forceGC) {
    const float now = Engine::Time::UnscaledTime();
    if (forceGC != 1 && now < targetClearTime) {
        return;
    }
    targetClearTime = now + static_cast<float>(MemoryClearCD);
    CS_GC();
    Res_UnloadAllUnused();
    Lua_GC();
}
void Util::Res_UnloadAllUnused() {
    Engine::AssetBundle::UnloadUnusedAssets();
}
namespace {

// Gives null without a game root or module. The pointer is borrowed from Instance, so use it at
// once and do not store it.
Quernkit::LuaModule* RootModule() {
    return Quern::GameRoot::Get() != nullptr ? Quernkit::LuaModule::Instance.get() : nullptr;
}

} // namespace
void Util::Lua_GC() {
    if (Quernkit::LuaModule* lua = RootModule()) {
        lua->LuaGC();
    }
}
void Util::SetLuaGcStepCount(int stepCount) {
    // The module can exist without a script state, so both are checked. The setting belongs to
    // that state; one created later needs it set again.
    if (Quernkit::LuaModule* lua = RootModule(); lua != nullptr && lua->State()) {
        lua_gc(lua->State()->Current(), LUA_GCSETSTEPMUL, stepCount);
    }
}
void Util::PrintLuaObjects() {
    Quernkit::LuaModule* lua = RootModule();
    if (lua == nullptr || !lua->State()) {
        return;
    }
    lua_State* L = lua->State()->Current();
    // The stack height is saved here and restored after the walk, so the scripts' stack is left as
    // it was found.
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, lua->State()->CacheRef());
    int count = 0;
    if (lua_istable(L, -1)) {
        // A nil key starts the traversal. Each lua_next replaces the key with the next key and its
        // value.
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            Engine::Log::Info("lua object: " + Engine::LuaObjectTranslator::TypeName(L, lua_gettop(L)));
            ++count;
            // Pops only the value; the key must stay on top for the next lua_next.
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    Engine::Log::Info("lua objects: " + std::to_string(count));
}
// The old handler is removed before the callback is replaced, so at most one is registered however
// often scripts call this. The event is given the static OnLowMemory, which reads the stored
// callback; an id of 0 means that none is registered.
void Util::RegisterLowMemoryCallback(Engine::LuaFunction callback) {
    Engine::Application::lowMemory.Remove(lowMemoryHandler);
    lowMemoryHandler = 0;
    lowMemoryCallback = std::move(callback);
    if (lowMemoryCallback) {
        lowMemoryHandler = Engine::Application::lowMemory.Add(&Util::OnLowMemory);
    }
}
void Util::OnLowMemory() {
    if (!lowMemoryCallback) {
        return;
    }
    // A script error is logged here and does not spread into the code that raised the warning.
    try {
        lowMemoryCallback.Call();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

int Util::GetTargetFrameRate() {
    return Engine::Application::TargetFrameRate();
}
void Util::SetTargetFrameRate(int targeRate) {
    Engine::Application::SetTargetFrameRate(targeRate > 0 ? targeRate : GameConst::GameFrameRate);
}
void Util::FogEnable(bool enable) {
    // The setting is a disable flag, hence the inversion; WaterDepthEnable does the same.
    GameQualitySettings::HintFogDisable(!enable);
}
void Util::SetShaderLog(int lodValue) {
    Engine::QualitySettings::globalMaximumLOD = lodValue;
}
void Util::DynamicShadowsEnable(bool enable) {
    Engine::QualitySettings::shadows =
        enable ? Engine::ShadowQuality::HardOnly : Engine::ShadowQuality::Disable;
}
void Util::SetAllReceiveShadowsOff() {
    for (Engine::Scene* scene : Engine::SceneManager::AllScenes()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>()) {
                // Comparing typeid matches the exact class only, so a renderer derived from
                // SkinnedMeshRenderer is switched off too, which a dynamic_cast test would not do.
                // The change is made once: renderers created later are not affected.
                if (typeid(*renderer) != typeid(Engine::SkinnedMeshRenderer)) {
                    renderer->receiveShadows = false;
                }
            }
        }
    }
}
void Util::PlayVideo(std::string_view videoPath, Engine::Color background, int mode) {
    Engine::Handheld::PlayFullScreenMovie(videoPath, background,
                                          static_cast<Engine::FullScreenMovieControlMode>(mode));
}

void Util::WaterDepthEnable(bool enable) {
    BrixFramework::CustomDepthGen::ForceDisable = !enable;
}
void Util::ChangeEffectHideLayer(std::optional<std::string> layerName) {
    if (layerName && !layerName->empty()) {
        PlayControl::HIDE_LAYER = std::move(*layerName);
    }
}
void Util::ShakePhone() {
    Engine::Handheld::Vibrate();
}

// Repeats the initial values from the class declaration; a default changed there must be changed
// here too, or tests would start from a different state.
void Util::ResetForTests() {
    MemoryClearCD = 300;
    targetClearTime = 0;
    Engine::Application::lowMemory.Remove(lowMemoryHandler);
    lowMemoryHandler = 0;
    lowMemoryCallback = Engine::LuaFunction();
}

} // namespace LuaEngine

namespace {

// The variable exists for its initializer, which registers the reset during static initialization,
// before anything here is called.
const bool resetRegistered =
    Engine::ResetRegistry::Add("LuaEngine::Util", [] { LuaEngine::Util::ResetForTests(); });

} // namespace
