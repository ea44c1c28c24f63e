/*
 * Hands out loaders of each kind, takes them back and disposes those left unused. A request goes
 * through GetLoader on the shared instance; ReleaseLoader lowers the use count and, at zero, puts
 * the loader on the unused list with a time stamp. CheckGcCollect, which has to be called
 * regularly, disposes entries that have waited long enough, unless Acitve took them off the list
 * first. The file also reads the index files, tracks the current scene load and fetches text over
 * the web.
 */
#include "foundation/loaders/LoaderFactory.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ResetRegistry.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "foundation/QTool.h"
#include "foundation/QuernAndroidPlugin.h"
#include "foundation/loaders/BundleIndexFiles.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderMaterial.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/LoaderScene.h"
#include "foundation/loaders/LoaderShader.h"
#include "foundation/loaders/LoaderTexture.h"
#include "foundation/loaders/ParserAsset.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"

namespace Quern {

namespace {

// The scene-file extension of scene bundles ("name.scene" packs into "name.scene.q").
constexpr std::string_view kSceneExtension = ".scene";

// Gives the value of one hex digit in either case, so 'b' and 'B' are 11, or -1 for another
// character.
int HexDigit(char h) {
    if (h >= '0' && h <= '9') {
        return h - '0';
    }
    if (h >= 'a' && h <= 'f') {
        return h - 'a' + 10;
    }
    if (h >= 'A' && h <= 'F') {
        return h - 'A' + 10;
    }
    return -1;
}

// Writes one code point as one to four bytes, the lead byte telling the length and each later byte
// carrying six bits. For 0xE9 the lead is 0xC0 | 3 = 0xC3 and the next 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// The bundle setting is read once, when the instance is made; a later change needs a new instance.
LoaderFactory::LoaderFactory() : IsLoadAssetBundle(LuaEngine::GameConst::IsLoadFromBundle()) {}

// The instance is made on first use, and again on the first use after ResetForTests. Loaders point
// back to it weakly, so they don't keep an old one alive.
std::shared_ptr<LoaderFactory> LoaderFactory::SharedInstance() {
    if (!inst) {
        inst = std::make_shared<LoaderFactory>();
    }
    return inst;
}

LoaderFactory& LoaderFactory::Instance() {
    return *SharedInstance();
}

// This and the load functions below differ in the loader type they ask GetLoader for. The type
// matters beyond the result: the pool is divided by it, so one url can have a separate loader for
// each kind.
std::shared_ptr<LoaderBytes> LoaderFactory::LoadBytes(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate cb) {
    return Instance().GetLoader<LoaderBytes>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderAsset> LoaderFactory::LoadAsset(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate cb) {
    return Instance().GetLoader<LoaderAsset>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderFile> LoaderFactory::LoadFile(std::string_view url, LoaderMode mode, LoaderDelgate cb) {
    return Instance().GetLoader<LoaderFile>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderObject> LoaderFactory::LoadObject(std::string_view url, LoaderMode mode,
                                                        LoaderDelgate cb) {
    return Instance().GetLoader<LoaderObject>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderScene> LoaderFactory::LoadScene(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate cb) {
    return Instance().GetLoader<LoaderScene>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderShader> LoaderFactory::LoadShader(std::string_view url, LoaderMode mode,
                                                        LoaderDelgate cb) {
    return Instance().GetLoader<LoaderShader>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderTexture> LoaderFactory::LoadTexture(std::string_view url, LoaderMode mode,
                                                          LoaderDelgate cb) {
    return Instance().GetLoader<LoaderTexture>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderMaterial> LoaderFactory::LoadMaterial(std::string_view url, LoaderMode mode,
                                                            LoaderDelgate cb) {
    return Instance().GetLoader<LoaderMaterial>(url, std::move(cb), mode, true);
}
// Sprites, audio and fonts have no loader type of their own. They come back as LoaderFile and
// share its part of the pool.
std::shared_ptr<LoaderFile> LoaderFactory::LoadSprite(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate cb) {
    return LoadFile(url, mode, std::move(cb));
}
std::shared_ptr<LoaderFile> LoaderFactory::LoadAudio(std::string_view url, LoaderMode mode,
                                                     LoaderDelgate cb) {
    return LoadFile(url, mode, std::move(cb));
}
std::shared_ptr<LoaderFile> LoaderFactory::LoadFont(std::string_view url, LoaderMode mode, LoaderDelgate cb) {
    return LoadFile(url, mode, std::move(cb));
}
std::shared_ptr<LoaderAtlas> LoaderFactory::LoadAtlas(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate cb) {
    return Instance().GetLoader<LoaderAtlas>(url, std::move(cb), mode, true);
}
std::shared_ptr<LoaderAnimClip> LoaderFactory::LoadAnimClip(std::string_view url, LoaderMode mode,
                                                            LoaderDelgate cb) {
    return Instance().GetLoader<LoaderAnimClip>(url, std::move(cb), mode, true);
}

// Nothing is disposed here. Only the release that brings the count to zero puts the loader on the
// unused list, where it waits for the collector.
void LoaderFactory::ReleaseLoader(const std::shared_ptr<LoaderBase>& loader, bool gcNow) {
    if (!loader || !loader->Release()) {
        return;
    }
    if (gcNow) {
        // Makes the next CheckGcCollect run without waiting for the interval. The loader must
        // still reach LoaderDisposeTime before it is disposed.
        lastGcTime = -1;
    }
    // Uses the loader's own factory, which after a reset may not be the current instance. If that
    // factory is gone, the loader is not queued.
    if (auto f = loader->Factory()) {
        f->UnUsesLoaders[loader] = Engine::Time::TimeSinceStart();
    }
}

// The first loader given back for a url is kept in the cache with its use count untouched, so it
// stays loaded. Further ones for that url are released normally. The key is the url alone,
// whatever the loader's type.
void LoaderFactory::CacheReleaseLoader(const std::shared_ptr<LoaderBase>& loader, bool gcNow) {
    if (!loader) {
        return;
    }
    auto& cache = Instance().loaderCache;
    if (!cache.contains(loader->Url)) {
        cache.emplace(loader->Url, loader);
        return;
    }
    ReleaseLoader(loader, gcNow);
}

void LoaderFactory::RemoveFromPool(LoaderBase& loader) {
    if (loader.IsForceNew) {
        return;
    }
    auto f = loader.Factory();
    if (!f) {
        return;
    }
    // typeid looks at the object's actual class here, because LoaderBase has virtual methods, and
    // so finds the map of the right kind.
    UrlMap& urls = f->GetTypeDict(typeid(loader));
    auto pair = urls.find(loader.Url);
    if (pair == urls.end()) {
        return;
    }
    // Compares addresses, so a loader that was already replaced in the pool does not remove its
    // successor.
    if (pair->second.syncLoader.get() == &loader) {
        pair->second.syncLoader.reset();
    } else if (pair->second.asyncLoader.get() == &loader) {
        pair->second.asyncLoader.reset();
    }
    if (!pair->second.syncLoader && !pair->second.asyncLoader) {
        urls.erase(pair);
    }
}

void LoaderFactory::SetBundleForceSyncLoad(bool forceSync) {
    ParserAsset::ForceSyncMode = forceSync;
}

float LoaderFactory::GcIntervalTime() {
    return Engine::Application::IsDevelopmentBuild() ? 5.0f : 10.0f;
}

void LoaderFactory::CheckGcCollect() {
    const float now = Engine::Time::TimeSinceStart();
    // -1 stands for "no collection yet" or "collect at the next check", as set by ReleaseLoader.
    if (lastGcTime == -1 || now - lastGcTime >= GcIntervalTime()) {
        DoGarbageCollectHelper(10);
        lastGcTime = now;
    }
}

// Disposes the loaders that have been unused for at least LoaderDisposeTime. Disposing one may
// release others, so the pass is repeated up to `n` more times while the list is not empty; called
// with 10, that makes at most 11 passes. The age test applies in every pass, so fresh entries
// stay.
void LoaderFactory::DoGarbageCollectHelper(int n) {
    const float now = Engine::Time::TimeSinceStart();
    // Expired loaders are gathered first, because erasing them or running their disposal would
    // change the map during the loop. The copied pointers also keep them alive until they are
    // disposed.
    std::vector<std::shared_ptr<LoaderBase>> work;
    for (const auto& [loader, releasedAt] : UnUsesLoaders) {
        if (now - releasedAt >= LoaderDisposeTime) {
            work.push_back(loader);
        }
    }
    while (!work.empty()) {
        std::shared_ptr<LoaderBase> loader = std::move(work.back());
        work.pop_back();
        UnUsesLoaders.erase(loader);
        try {
            loader->Dispose();
        } catch (...) {
            // One failing disposal does not stop the collection.
        }
    }
    if (n >= 1 && !UnUsesLoaders.empty()) {
        DoGarbageCollectHelper(n - 1);
    }
}

// Gives up one reference of every pooled bundle loader. One that is still held elsewhere keeps a
// count above zero and is not queued.
void LoaderFactory::OnDestroy() {
    std::vector<std::shared_ptr<LoaderBase>> assets;
    for (auto& [type, urls] : loadersPool) {
        for (auto& [url, pair] : urls) {
            for (const auto& l : {pair.syncLoader, pair.asyncLoader}) {
                // An empty slot casts to null as well, so it needs no separate check.
                if (std::dynamic_pointer_cast<LoaderAsset>(l)) {
                    assets.push_back(l);
                }
            }
        }
    }
    for (const auto& l : assets) {
        ReleaseLoader(l, false);
    }
}

// The loader is kept in the instance so that GetSceneLoadRate can follow it without being handed
// it.
std::shared_ptr<LoaderScene> LoaderFactory::LoadingStart(std::string_view scenePath) {
    ScenePath = scenePath;
    Instance().loader = LoadScene(scenePath, LoaderMode::Async);
    return Instance().loader;
}

void LoaderFactory::SetActiveScene(std::string_view scenePath) {
    // Scenes are activated by bare name: "maps/town.scene" becomes "town".
    Engine::SceneLoader::SetActiveScene(Engine::AssetPath::FileNameWithoutExtension(scenePath));
}

// Gives 0 before a scene load was started and 1 once it has completed, whether it succeeded or
// failed.
float LoaderFactory::GetSceneLoadRate() {
    const auto& l = Instance().loader;
    if (!l) {
        return 0;
    }
    return l->IsCompleted ? 1.0f : l->Progress();
}

// Without a loader the callback is not called.
void LoaderFactory::UnloadSceneAsync(const std::shared_ptr<LoaderScene>& ls, std::function<void()> callback) {
    if (ls) {
        ls->UnloadAsync(std::move(callback));
    }
}

void LoaderFactory::LoadInfoByWebRequest(std::string_view url,
                                         std::function<void(bool, const std::string&)> func) {
    // The lambda captures nothing and takes its data by value. Parameters are copied into the
    // coroutine and live as long as it does, whereas captures would die with the lambda object
    // when this function returns.
    auto request = [](std::string address,
                      std::function<void(bool, const std::string&)> done) -> Engine::Routine {
        std::unique_ptr<Engine::WebRequest> web = Engine::WebRequest::Get(std::move(address));
        web->Send();
        while (!web->IsDone()) {
            co_await Engine::NextFrame{};
        }
        // Only status 200 counts as success; other codes, redirects included, report false with
        // empty text.
        if (web->Error() || web->ResponseCode() != 200) {
            done(false, {});
        } else {
            done(true, UnescapeText(web->Text()));
        }
    };
    QResourceModule::CreateQResourceModule().StartRoutine(request(std::string(url), std::move(func)));
}

// Resolves backslash escapes. One malformed escape makes the whole text come back unchanged, with
// no partly converted result: a trailing backslash, a bad hex digit or an unknown letter is
// enough.
std::string LoaderFactory::UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            return std::string(text);
        }
        switch (const char c = text[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'e':
            out += '\x1b';
            break;
        case 'u': {
            // Reads exactly four hex digits starting at `at`; -1 when the text is too short or a
            // character is not a hex digit.
            auto hex4 = [&](size_t at) -> int {
                if (at + 4 > text.size()) {
                    return -1;
                }
                int code = 0;
                for (size_t k = at; k < at + 4; ++k) {
                    const int d = HexDigit(text[k]);
                    if (d < 0) {
                        return -1;
                    }
                    code = code * 16 + d;
                }
                return code;
            };
            int code = hex4(i + 1);
            if (code < 0) {
                return std::string(text);
            }
            // Leaves `i` on the last hex digit, since the loop's own step moves past it.
            i += 4;
            // A surrogate pair written as two escapes makes one character.
            if (code >= 0xD800 && code < 0xDC00 && i + 2 < text.size() && text[i + 1] == '\\' &&
                text[i + 2] == 'u') {
                if (const int low = hex4(i + 3); low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            AppendUtf8(out, static_cast<unsigned>(code));
            break;
        }
        default:
            // Escaped punctuation stands for itself; an escaped letter or digit is not a valid escape.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                return std::string(text);
            }
            out += c;
        }
    }
    return out;
}

// The list is read once and then served from memory until a reload is forced. A missing file gives
// an empty list and also counts as read. A forced reload replaces the contents behind the returned
// reference, so iterators and string references taken before it become invalid.
const std::vector<std::string>& LoaderFactory::LoadLocalFiles(bool forceReload) {
    if (!bundleFilesRead || forceReload) {
        auto bytesLoader = LoadBytes(LuaEngine::GameConst::CurFiles, LoaderMode::Sync);
        const auto& bytes = bytesLoader->Bytes();
        _bundleFiles = BundleIndexFiles::ParseCurFiles(
            bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                  : std::string_view());
        bytesLoader->ForceDispose();
        bundleFilesRead = true;
    }
    return _bundleFiles;
}

// The callback must not force a reload of the list, because the loop is walking that same vector.
void LoaderFactory::TraverseLocalFilesTxt(const std::function<void(const std::string&)>& delegateFunc) {
    for (const auto& line : LoadLocalFiles(false)) {
        delegateFunc(line);
    }
}

// The file is read anew on each call. An entry "maps/town.scene.q|..." comes out as ("town",
// "maps/town.scene").
std::vector<std::pair<std::string, std::string>> LoaderFactory::GetSceneFile() {
    auto bytesLoader = LoadBytes(LuaEngine::GameConst::FilesTxt, LoaderMode::Sync);
    const auto& bytes = bytesLoader->Bytes();
    const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    // The text was copied above, so the loader can be given back before parsing.
    ReleaseLoader(bytesLoader, true);
    return BundleIndexFiles::ParseSceneFiles(text, "\n", kSceneExtension);
}

// Points each material at the shader that Find returns for its current shader's name. Materials
// without a shader and names that aren't found are left as they are. The materials are shared, so
// other renderers using them change too.
void LoaderFactory::RefreshMaterialsShaders(Engine::Renderer* renderer) {
    if (renderer == nullptr) {
        return;
    }
    for (const auto& slot : renderer->SharedMaterials()) {
        Engine::Material* material = slot.Get();
        if (material == nullptr || material->GetShader() == nullptr) {
            continue;
        }
        if (Engine::Shader* found = Engine::Shader::Find(material->GetShader()->Name())) {
            material->SetShader(found);
        }
    }
}

// Returns the loading system to its starting state. Dropping the instance does not touch the
// static members here or in the other classes, so those are cleared one by one.
void LoaderFactory::ResetForTests() {
    Engine::SceneLoader::Reset();
    LoaderAsset::ResetForTests();
    ParserAsset::ResetForTests();
    QResourceModule::ResetForTests();
    QuernAndroidPlugin::ResetForTests();
    QTool::ResetForTests();
    Engine::AssetBundle::UnloadAllAssetBundles(true);
    inst.reset();
    lastGcTime = -1;
    globalForceSync = false;
    _bundleFiles.clear();
    bundleFilesRead = false;
    ScenePath.clear();
}

} // namespace Quern

namespace {

// Loaders carry script callbacks: they go while the script state is open.
const bool resetRegistered = Engine::ResetRegistry::Add(
    "Quern::LoaderFactory", [] { Quern::LoaderFactory::ResetForTests(); },
    Engine::ResetPhase::BeforeScriptClose);

} // namespace
