#include "scripthost/Util.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/LocalTime.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/BrixOutLog.h"
#include "foundation/Debug.h"
#include "foundation/PathGuard.h"
#include "foundation/QResourceModule.h"
#include "foundation/QTool.h"
#include "scripthost/GameConst.h"
#include "scripthost/LuaModule.h"
#include "startup/Game.h"
#include "startup/QkGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/utsname.h>

namespace LuaEngine {

Engine::Transform* Util::GetParaChild(Engine::GameObject* go, std::string_view name) {
    if (go == nullptr) {
        return nullptr;
    }
    if (Engine::Transform* hit = go->GetTransform().Find(name); hit != nullptr) {
        return hit;
    }
    return GetChildRecurse(go->GetTransform(), name);
}

Engine::Transform* Util::GetChildRecurse(Engine::Transform& t, std::string_view name) {
    if (t.GetGameObject().Name() == name) {
        return &t;
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (Engine::Transform* hit = GetChildRecurse(t.GetChild(i), name)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace LuaEngine

namespace LuaEngine {

Engine::GameObject* Util::Child(Engine::GameObject* go, std::string_view subnode) {
    return go != nullptr ? Child(&go->GetTransform(), subnode) : nullptr;
}
Engine::GameObject* Util::Child(Engine::Transform* go, std::string_view subnode) {
    Engine::Transform* hit = go != nullptr ? go->Find(subnode) : nullptr;
    return hit != nullptr ? &hit->GetGameObject() : nullptr;
}
Engine::GameObject* Util::Peer(Engine::GameObject* go, std::string_view subnode) {
    return go != nullptr ? Peer(&go->GetTransform(), subnode) : nullptr;
}
Engine::GameObject* Util::Peer(Engine::Transform* go, std::string_view subnode) {
    return go != nullptr ? Child(go->Parent(), subnode) : nullptr;
}
void Util::ClearChild(Engine::Transform* go) {
    if (go == nullptr) {
        return;
    }
    for (int i = go->ChildCount() - 1; i >= 0; --i) {
        Engine::Object::Destroy(&go->GetChild(i).GetGameObject());
    }
}
void Util::SetLayerTree(Engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (int i = 0; i < t.ChildCount(); ++i) {
        SetLayerTree(t.GetChild(i), layer);
    }
}
bool Util::SetLayer(Engine::GameObject* go, std::string_view layerStr) {
    int layer = Engine::LayerMask::NameToLayer(layerStr);
    if (go == nullptr || layer < 0 || layer > 31) {
        return false;
    }
    SetLayerTree(go->GetTransform(), layer);
    return true;
}
void Util::SetLayerByNameRecursively(Engine::GameObject* go, std::string_view layerName) {
    SetLayer(go, layerName);
}
void Util::SetLayerRecursively(Engine::Transform* node, int layer) {
    if (node != nullptr && layer >= 0 && layer <= 31) {
        SetLayerTree(*node, layer);
    }
}
void Util::SetGoActive(Engine::GameObject* go, int enabled) {
    if (go != nullptr && go->ActiveSelf() != (enabled != 0)) {
        go->SetActive(enabled != 0);
    }
}

namespace {

Quernkit::QkGame& GameRoot() {
    Quernkit::QkGame* game = Quernkit::QkGame::Instance();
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
    GameConst::PatchSerMark = std::string(newSerMark);
    Engine::PlayerPrefs::SetString(GameConst::PartchSerMarkKey, newSerMark);
    Engine::PlayerPrefs::Save();
}
void Util::GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback) {
    auto* game = dynamic_cast<Game*>(Quernkit::QkGame::Instance());
    if (game == nullptr) {
        throw std::runtime_error("no game root");
    }
    game->GetRemotePatchVersion(game->GetRemotePatchUrl(serMark), std::move(callback));
}

bool Util::IsForceIntranet() {
    return GameConst::ForceIntranet;
}
void Util::ClosePatch() {
    if (Debug::isDebugBuild()) {
        Engine::PlayerPrefs::SetInt(GameConst::UpdateModeStr, 0);
    }
}

std::string Util::DataPath() {
    return Quern::QResourceModule::GetAppDataPath();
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
std::string Util::GetProcessorType() {
    utsname info{};
    return ::uname(&info) == 0 ? std::string(info.machine) : std::string();
}
std::string Util::GetSystemMemorySize() {
    return std::to_string(Engine::Application::SystemMemorySize());
}
std::int64_t Util::GetTime() {
    auto since = Engine::SystemClock::Now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}
std::string Util::GetDateTime() {
    Engine::LocalTime t = Engine::LocalTime::Now();
    char text[32];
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
    return GameRoot().GetTransform();
}

std::optional<std::vector<Engine::LuaValue>> Util::CallMethod(std::string_view module, std::string_view func,
                                                              const std::vector<Engine::LuaValue>& args) {
    std::shared_ptr<Quernkit::LuaModule> lua = GameRoot().LuaModuleInstance();
    if (!lua) {
        return std::nullopt;
    }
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
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
        if (entry.is_regular_file() && entry.path().extension() == ".lua") {
            names.push_back(entry.path().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Util::Exists(std::string_view path, bool isDir) {
    std::filesystem::path p = Allowed(path);
    return isDir ? std::filesystem::is_directory(p) : std::filesystem::is_regular_file(p);
}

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

} // namespace LuaEngine
