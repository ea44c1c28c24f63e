/*
 * Opens zip archives as asset bundles and decodes their entries into engine assets on first use.
 * Open reads the table of contents and makes one undecoded entry per asset; the load methods find
 * an entry, run Decode once and hand out plain pointers to assets which the entry owns. Open
 * bundles are kept in loaded, pending asynchronous opens in opening, and assets that outlive their
 * bundle in released. Unload empties a bundle and moves its assets to released or destroys them,
 * and UnloadUnusedAssets later drops those in released that nobody else owns.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/AudioMixer.h"
#include "engine/assets/Avatar.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Font.h"
#include "engine/assets/JsonNesting.h"
#include "engine/assets/Material.h"
#include "engine/assets/ModelAssets.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderPassList.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

namespace {

std::string_view StripProtocol(std::string_view path) {
    if (path.starts_with("jar:")) {
        path.remove_prefix(4);
    }
    if (path.starts_with("file://")) {
        path.remove_prefix(7);
    }
    return path;
}

// Keeps the concrete type of the pointer, so it can wrap a make_shared call. It dereferences the
// asset, so results that may be null are tested before they get here.
template <class T> std::shared_ptr<T> Named(std::shared_ptr<T> asset, std::string_view name) {
    asset->SetName(name);
    return asset;
}

// Returns the main asset and appends further ones to subAssets. Failure shows in two ways, a null
// result or an exception, and Decode handles both. The binary types come first; whatever is left
// after them is read as JSON.
std::shared_ptr<Asset> DecodeMain(std::string_view type, std::string_view name,
                                  std::vector<std::uint8_t> bytes,
                                  std::vector<std::shared_ptr<Asset>>& subAssets,
                                  const nlohmann::json& meta) {
    const std::string shortName(AssetPath::FileName(name));
    if (type == "TextAsset") {
        return Named(std::make_shared<TextAsset>(std::move(bytes)), shortName);
    }
    if (type == "Texture2D") {
        auto texture = Named(std::make_shared<Texture2D>(0, 0), shortName);
        if (!texture->LoadImage(bytes)) {
            return nullptr;
        }
        if (auto sprites = meta.find("sprites"); sprites != meta.end() && sprites->is_array()) {
            // The sprites are described in the entry's record in the table of contents, not in the
            // image data. A record of the wrong shape, such as a "rect" that is not four numbers,
            // makes value() throw and fails the whole texture entry.
            for (const auto& s : *sprites) {
                auto sprite = Named(std::make_shared<Sprite>(), s.value("name", std::string()));
                sprite->texture = texture.get();
                sprite->rect = s.value("rect", std::array<float, 4>{0, 0, 0, 0});
                sprite->pivot = s.value("pivot", std::array<float, 2>{0.5f, 0.5f});
                sprite->border = s.value("border", std::array<float, 4>{0, 0, 0, 0});
                sprite->padding = s.value("padding", std::array<float, 4>{0, 0, 0, 0});
                sprite->pixelsPerUnit = s.value("pixelsPerUnit", 100.0f);
                subAssets.push_back(std::move(sprite));
            }
        }
        return texture;
    }
    if (type == "AudioClip" || type == "Font") {
        std::shared_ptr<Asset> decoded;
        if (type == "AudioClip") {
            // The reason is logged here because Decode sees only a null result and logs a general
            // message of its own.
            std::string why;
            decoded = AudioClip::Decode(bytes, &why);
            if (!decoded) {
                Log::Error("audio clip " + std::string(name) + " cannot be read: " + why);
            }
        } else {
            decoded = Font::Decode(bytes);
        }
        if (decoded) {
            decoded->SetName(shortName);
        }
        return decoded;
    }
    // An entry of unknown type also passes through this parse before it reaches the null at the
    // end.
    nlohmann::json json = JsonNesting::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (type == "Template") {
        return Named(std::make_shared<Template>(std::move(json)), shortName);
    }
    if (type == "Shader") {
        auto shader = Named(std::make_shared<Shader>(), json.value("name", std::string(shortName)));
        shader->properties = json.value("properties", std::vector<std::string>());
        shader->maximumLOD = json.value("lod", -1);
        // passes and programs are filled together, so the same index in both means the same pass.
        for (ShaderPassList::Pass& pass : ShaderPassList::Read(json.value("passes", nlohmann::json()))) {
            shader->passes.push_back(std::move(pass.name));
            shader->programs.push_back(std::move(pass.program));
        }
        shader->keywords = json.value("keywords", std::vector<std::string>());
        shader->tags = json.value("tags", std::map<std::string, std::string, std::less<>>());
        shader->renderQueue = json.value("queue", 2000);
        shader->isSupported = json.value("supported", true);
        // Done once the fields are filled. The Material branch below looks shaders up by name with
        // Shader::Find.
        Shader::Register(*shader);
        return shader;
    }
    if (type == "AnimationClips") {
        // The clips become sub-assets, and the main asset is the JSON itself. The loop must come
        // first, since the JSON is moved into the DataAsset after it.
        for (const auto& c : json.value("clips", nlohmann::json::array())) {
            subAssets.push_back(AnimationClip::FromFile(AnimatorControllerFile::ParseClip(c)));
        }
        return Named(std::make_shared<DataAsset>(std::move(json)), shortName);
    }
    if (type == "AnimatorController") {
        return Named(AnimatorController::FromJson(json), shortName);
    }
    if (type == "AnimatorOverrideController") {
        return Named(AnimatorOverrideController::FromJson(json), shortName);
    }
    if (type == "Avatar") {
        return Named(Avatar::FromJson(json), shortName);
    }
    if (type == "Model") {
        return Named(ModelAssets::Build(ModelFile::Parse(json), subAssets), shortName);
    }
    if (type == "Material") {
        auto material = Named(std::make_shared<Material>(Shader::Find(json.value("shader", std::string()))),
                              json.value("name", std::string(shortName)));
        // Kept in a variable because items() refers to the object it walks over; called on the
        // temporary from value(), it would be left pointing at a destroyed object. The same goes
        // for colors.
        const nlohmann::json floats = json.value("floats", nlohmann::json::object());
        for (const auto& [property, value] : floats.items()) {
            material->SetFloat(property, value.get<float>());
        }
        const nlohmann::json colors = json.value("colors", nlohmann::json::object());
        for (const auto& [property, value] : colors.items()) {
            const auto c = value.get<std::array<float, 4>>();
            material->SetColor(property, {c[0], c[1], c[2], c[3]});
        }
        for (const auto& keyword : json.value("keywords", std::vector<std::string>())) {
            material->EnableKeyword(keyword);
        }
        material->SetRenderQueue(json.value("renderQueue", -1));
        return material;
    }
    if (type == "AudioMixer") {
        auto mixer = AudioMixer::FromJson(json, subAssets);
        // A null mixer has to be passed on as null here, since Named would dereference it. The
        // collection below is handled the same way.
        return mixer ? Named(std::move(mixer), shortName) : nullptr;
    }
    if (type == "ShaderVariantCollection") {
        auto collection = ShaderVariantCollection::FromJson(json);
        return collection ? Named(std::move(collection), shortName) : nullptr;
    }
    if (type == "AssetBundleManifest") {
        return Named(std::make_shared<AssetBundleManifest>(json), shortName);
    }
    if (type == "DataAsset" || type == "Scene") {
        return Named(std::make_shared<DataAsset>(std::move(json)), shortName);
    }
    return nullptr;
}

} // namespace

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

// A path with "!/" names an archive inside another. "/data/app.apk!/assets/ui" opens
// /data/app.apk, reads its entry "assets/ui" and opens those bytes as the bundle. The split is at
// the first "!/"; a later one stays part of the entry name. The inner archive is read whole into
// memory.
std::unique_ptr<ZipArchive> AssetBundle::OpenArchive(std::string_view path) {
    path = StripProtocol(path);
    const size_t bang = path.find("!/");
    if (bang == std::string_view::npos) {
        return ZipArchive::OpenFile(std::string(path));
    }
    auto outer = ZipArchive::OpenFile(std::string(path.substr(0, bang)));
    if (!outer) {
        return nullptr;
    }
    auto bytes = outer->Read(path.substr(bang + 2));
    return bytes ? ZipArchive::OpenMemory(std::move(*bytes)) : nullptr;
}

// Builds the bundle without adding it to loaded, which is left to the two callers. A missing
// archive, a missing or malformed table of contents and a wrong format number all give null
// without a message.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<ZipArchive> archive) {
    if (!archive) {
        return nullptr;
    }
    auto tocBytes = archive->Read(kTocEntry);
    if (!tocBytes) {
        return nullptr;
    }
    const std::string_view tocText(reinterpret_cast<const char*>(tocBytes->data()), tocBytes->size());
    // Parsing runs with exceptions off, so bad text yields a discarded value. Neither that nor the
    // null used for text that Within turns down is an object, so one test below covers both.
    const nlohmann::json toc =
        JsonNesting::Within(tocText) ? nlohmann::json::parse(tocText, nullptr, false) : nlohmann::json();
    if (!toc.is_object() || toc.value("format", 0) != kFormat) {
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->isScene = toc.value("scene", false);
    if (auto assets = toc.find("assets"); assets != toc.end() && assets->is_array()) {
        for (const auto& a : *assets) {
            // One entry without a proper name rejects the whole bundle; it is not skipped.
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
                return nullptr;
            }
            // Nothing is decoded yet. The full record is kept as meta because DecodeMain looks for
            // type-specific keys in it, such as "sprites". An entry without a type counts as a
            // TextAsset.
            bundle->entries.push_back({.name = a["name"].get<std::string>(),
                                       .type = a.value("type", std::string("TextAsset")),
                                       .meta = a,
                                       .decoded = false,
                                       .assets = {}});
        }
    }
    bundle->archive = std::move(archive);
    return bundle;
}

AssetBundle* AssetBundle::LoadFromFile(std::string_view path) {
    // If an asynchronous open of the same path is still pending, it is completed now and its
    // bundle returned, so the file is not opened twice. A request that nobody holds any more fails
    // to lock, and the file is opened here instead.
    if (auto it = opening.find(StripProtocol(path)); it != opening.end()) {
        if (auto request = it->second.lock()) {
            request->Complete();
            return request->GetAssetBundle();
        }
    }
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = Open(OpenArchive(path));
    } catch (const std::exception& e) {
        Log::Error("cannot open bundle " + std::string(path) + ": " + e.what());
    }
    if (!bundle) {
        return nullptr;
    }
    bundle->SetName(AssetPath::FileName(StripProtocol(path)));
    // loaded shares ownership of the bundle, and callers get a plain pointer. Unload takes the
    // bundle out of this list, so the pointer must not be used after that.
    loaded.push_back(bundle);
    return bundle.get();
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string_view path) {
    auto request = std::make_shared<AssetBundleCreateRequest>(std::string(StripProtocol(path)));
    // Recorded before Start, so that the request can be found while it is pending. The map holds
    // no ownership; the request lives as long as its holders keep it.
    opening[request->Path()] = request;
    request->Start();
    return request;
}

void AssetBundleCreateRequest::Start() {
    Schedule([this] {
        // Must come before the load. LoadFromFile would otherwise find this very request in
        // opening and try to complete it from within its own work.
        AssetBundle::opening.erase(path);
        bundle = AssetBundle::LoadFromFile(path);
    });
}

// Has no path, so it neither looks for a pending request nor gives the bundle a name.
AssetBundle* AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = Open(ZipArchive::OpenMemory(std::move(bytes)));
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot open bundle from memory: ") + e.what());
    }
    if (!bundle) {
        return nullptr;
    }
    loaded.push_back(bundle);
    return bundle.get();
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (const auto& b : loaded) {
        out.push_back(b.get());
    }
    return out;
}

// Looks only at assets left over from bundles unloaded without destroying their objects. A use
// count of 1 means that released is the sole owner; plain pointers to the asset do not count.
// DontUnloadUnusedAsset protects an unused asset, but one already destroyed is dropped despite the
// flag.
void AssetBundle::UnloadUnusedAssets() {
    std::erase_if(released, [](const std::shared_ptr<Asset>& a) {
        const bool keep = (static_cast<unsigned>(a->GetHideFlags()) &
                           static_cast<unsigned>(HideFlags::DontUnloadUnusedAsset)) != 0;
        return a->WasDestroyed() || (!keep && a.use_count() == 1);
    });
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Unload removes the bundle from loaded, which would invalidate an iterator over the list, so
    // the last element is taken until none is left.
    while (!loaded.empty()) {
        loaded.back()->Unload(unloadAllObjects);
    }
    released.clear();
    opening.clear();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
    }
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        if (e.type == "Scene") {
            std::string_view file = AssetPath::FileName(e.name);
            // Gives the bare scene name, without folders and cut at the first dot:
            // "scenes/Main.scene.json" becomes "Main". Without a dot, find returns npos and substr
            // keeps the whole name.
            names.emplace_back(file.substr(0, file.find('.')));
        }
    }
    return names;
}

// Compares lower-cased names in two passes, so a full match beats a match on the file name even
// when listed later. Asked for "icon.png", a bundle with "ui/icon.png" and then "icon.png" gives
// the second. Within a pass, the first entry listed wins.
const AssetBundle::Entry* AssetBundle::FindEntry(std::string_view name) const {
    const std::string wanted = AssetPath::Lower(name);
    for (const auto& e : entries) {
        if (AssetPath::Lower(e.name) == wanted) {
            return &e;
        }
    }
    for (const auto& e : entries) {
        if (AssetPath::Lower(AssetPath::FileName(e.name)) == wanted) {
            return &e;
        }
    }
    return nullptr;
}

AssetBundle::Entry* AssetBundle::FindEntry(std::string_view name) {
    // Casting const away is sound because this overload runs on a bundle that is not const.
    return const_cast<Entry*>(std::as_const(*this).FindEntry(name));
}

bool AssetBundle::Contains(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

// An unknown name, an unloaded bundle and unreadable data all give an empty result, the same as an
// entry without content.
std::vector<std::uint8_t> AssetBundle::ReadEntry(std::string_view name) const {
    const Entry* e = FindEntry(name);
    if (e == nullptr || !archive) {
        return {};
    }
    // Reads by the stored name, since the caller's may differ in case or lack the folder.
    return archive->Read(e->name).value_or(std::vector<std::uint8_t>());
}

void AssetBundle::Decode(Entry& entry) {
    // After Unload the archive is gone, so entries not yet decoded stay empty.
    if (entry.decoded || !archive) {
        return;
    }
    // Set before the work, so a failed entry is logged once and not tried again, and a nested call
    // for the same entry returns at once.
    entry.decoded = true;
    auto bytes = archive->Read(entry.name);
    if (!bytes) {
        Log::Error("bundle " + Name() + " has no data for " + entry.name);
        return;
    }
    std::vector<std::shared_ptr<Asset>> subs;
    try {
        if (auto main = DecodeMain(entry.type, entry.name, std::move(*bytes), subs, entry.meta)) {
            entry.assets.push_back(std::move(main));
        } else {
            Log::Error("bundle " + Name() + " cannot decode " + entry.name + " as " + entry.type);
        }
    } catch (const std::exception& e) {
        Log::Error("bundle " + Name() + " cannot decode " + entry.name + ": " + e.what());
        // An exception may come after some sub-assets were made; they are dropped with the main
        // asset they belong to.
        subs.clear();
    }
    // Sub-assets are kept only behind a main asset. LoadAsset relies on this when it takes the
    // front element as the main one.
    if (!entry.assets.empty()) {
        entry.assets.insert(entry.assets.end(), subs.begin(), subs.end());
    }
}

Asset* AssetBundle::LoadAsset(std::string_view name) {
    Entry* e = FindEntry(name);
    if (e == nullptr) {
        return nullptr;
    }
    Decode(*e);
    // A destroyed asset gives null from then on: the entry still counts as decoded and is not read
    // again.
    return e->assets.empty() || e->assets.front()->WasDestroyed() ? nullptr : e->assets.front().get();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name) {
    auto request = std::make_shared<AssetBundleRequest>(*this, std::string(name));
    request->Start();
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync() {
    // nullopt takes the place of the asset name that LoadAssetAsync passes.
    auto request = std::make_shared<AssetBundleRequest>(*this, std::nullopt);
    request->Start();
    return request;
}

// The main asset comes first unless it was destroyed, followed by its sub-assets. An unknown name
// gives an empty list.
std::vector<Asset*> AssetBundle::LoadAssetWithSubAssets(std::string_view name) {
    std::vector<Asset*> out;
    if (Entry* e = FindEntry(name)) {
        Decode(*e);
        for (const auto& a : e->assets) {
            if (!a->WasDestroyed()) {
                out.push_back(a.get());
            }
        }
    }
    return out;
}

std::vector<Asset*> AssetBundle::LoadAllAssets() {
    std::vector<Asset*> out;
    for (auto& e : entries) {
        // Decodes every entry not used before, so the first call bears the cost of the whole
        // bundle.
        Decode(e);
        for (const auto& a : e.assets) {
            if (!a->WasDestroyed()) {
                out.push_back(a.get());
            }
        }
    }
    return out;
}

// With true, the assets are destroyed even if they are still in use. With false, they move to
// released and stay usable until UnloadUnusedAssets finds them without another owner.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    for (auto& e : entries) {
        for (auto& a : e.assets) {
            if (unloadAllLoadedObjects) {
                Object::DestroyImmediate(a.get());
            } else {
                released.push_back(std::move(a));
            }
        }
        e.assets.clear();
    }
    // Without the archive, later Decode and ReadEntry calls on this bundle do nothing.
    archive.reset();
    MarkDestroyed();
    // A second Unload finds no entries and no element in loaded, and so passes through without
    // effect on either.
    auto self = std::find_if(loaded.begin(), loaded.end(), [this](const auto& b) { return b.get() == this; });
    if (self != loaded.end()) {
        std::shared_ptr<AssetBundle> keep = std::move(*self); // alive until this call returns
        loaded.erase(self);
    }
}

} // namespace Engine
