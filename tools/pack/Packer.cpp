/*
 * Packs a content source folder into zip bundles with a manifest, index files and a patch list.
 * Run works in a staging folder beside the output, and Build first collects scripts and assets
 * into the shared `bundles` map, then writes the bundles and the files that describe them. The
 * order matters: the index lists what already lies in the bundle folder, and the patch list is
 * taken after the index. The old output is removed once the bundle folder is complete. Faults stop
 * the run by exception, tolerated ones go to `warnings`.
 */
#include "tools/pack/Packer.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/ModelFile.h"
#include "engine/assets/ZipArchive.h"
#include "foundation/patch/PatchList.h"
#include "tools/pack/AnimationSources.h"
#include "tools/pack/JsonSource.h"
#include "tools/pack/NavMeshBuilder.h"
#include "tools/pack/ParticleTemplateCheck.h"
#include "tools/pack/RuntimeScripts.h"
#include "tools/pack/ShaderSources.h"
#include "tools/pack/TemplateChecker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

// POSIX leaves this declaration to the program. It hands the packer's own environment to luajit.
extern char** environ;

namespace Tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLuaFolder = "lua64";
constexpr std::string_view kLuaAssetPrefix = "Assets/BundleResources/lua64/";
constexpr std::string_view kLayoutFile = "layout.json";
// Appended to the whole image name, extension included: hud.png has its sprites in
// hud.png.sprites.json.
constexpr std::string_view kSpritesSuffix = ".sprites.json";
constexpr std::string_view kVersionFile = "patch_version";
constexpr std::string_view kPackageMarker = "package_version";
constexpr std::string_view kPatchList = "patch_info";
// Entry times of every bundle, so that the same content always packs to the same bytes.
constexpr time_t kEntryTime = 946684800;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file and creates missing parent folders, so callers can write anywhere
// below the staging folder without preparing it.
void WriteFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Sorted because directory iteration has no fixed order, and the order of files decides the order
// of bundle entries and thus their bytes. A missing folder gives an empty list.
std::vector<fs::path> FilesBelow(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir)) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file()) {
                files.push_back(e.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Decides by the end of the lower-cased name, so Hud.PNG is a texture. A name that matches no
// ending becomes a TextAsset and is packed as it is.
std::string TypeOf(const std::string& name) {
    const std::string lower = Engine::AssetPath::Lower(name);
    auto ends = [&](std::string_view ext) { return lower.ends_with(ext); };
    if (ends(".prefab")) {
        return "Template";
    }
    if (ends(".png") || ends(".jpg") || ends(".jpeg")) {
        return "Texture2D";
    }
    if (ends(".shader")) {
        return "Shader";
    }
    if (ends(".mat")) {
        return "Material";
    }
    if (ends(".shadervariants")) {
        return "ShaderVariantCollection";
    }
    if (ends(".mixer")) {
        return "AudioMixer";
    }
    if (ends(".anim")) {
        return "AnimationClips";
    }
    // The leading dot keeps this from matching ".overridecontroller", so the order of the two
    // tests does not matter.
    if (ends(".controller")) {
        return "AnimatorController";
    }
    if (ends(".overridecontroller")) {
        return "AnimatorOverrideController";
    }
    if (ends(".avatar")) {
        return "Avatar";
    }
    if (ends(".gltf") || ends(".glb")) {
        return "Model";
    }
    if (ends(".scene")) {
        return "Scene";
    }
    if (ends(".asset")) {
        return "DataAsset";
    }
    if (ends(".wav") || ends(".ogg") || ends(".flac")) {
        return "AudioClip";
    }
    if (ends(".ttf") || ends(".otf")) {
        return "Font";
    }
    return "TextAsset";
}

// Compiles `root`/`rel`. luajit runs in `root` so that the chunk name kept with the line information is the
// script's path below lua/ ("Logic/Hud.lua"), which errors and tracebacks show.
void CompileLua(const fs::path& root, const std::string& rel, const fs::path& target, bool strip) {
    fs::create_directories(target.parent_path());
    // Has to be absolute: the child process changes its folder to `root`, where a relative target
    // would lead elsewhere.
    const std::string dst = fs::absolute(target).string();
    const char* argv[] = {"luajit", "-b", strip ? "-s" : "-g", rel.c_str(), dst.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone; the packer's working folder, on which its other
    // relative paths depend, stays the same.
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    pid_t pid = 0;
    // Looks luajit up in PATH and returns the error number directly instead of setting errno. The
    // cast is needed because the POSIX signature takes non-const strings.
    const int spawned =
        posix_spawnp(&pid, "luajit", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot run luajit");
    }
    int status = 0;
    // Waits for each script before going on, so the compiled file is complete when the function
    // returns.
    waitpid(pid, &status, 0);
    // The exit code has a meaning only after a normal exit, so a luajit ended by a signal is
    // caught by the first test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("luajit -b failed for lua/" + rel);
    }
}

// Reopens a finished archive and gives its entries the fixed time. The writer must have closed the
// file before this is called.
void FixEntryTimes(const fs::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot reopen " + path.string());
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(i), kEntryTime, 0);
    }
    // libzip applies the new times here. A failed close leaves the archive open, so it has to be
    // discarded, and the message is copied first because it belongs to the archive.
    if (zip_close(archive) != 0) {
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string() + ": " + message);
    }
}

// Changes with every build, even of the same content.
std::string NewPackageMarker(int revision) {
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> draw;
    // Sixteen hex digits and the terminating zero. With revision 12 and a draw of 255 the marker
    // is 12-00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", draw(random));
    return std::to_string(revision) + "-" + hex;
}

// Every asset a template names in {"asset": path} references, with the sub-asset when it names one.
void CollectAssetReferences(const nlohmann::json& node,
                            std::set<std::pair<std::string, std::string>>& paths) {
    if (node.is_object()) {
        // The walk goes on into the members after a match, so references nested in the same object
        // are found too. An empty second string means that no sub-asset is named. The set folds
        // repeated references into one.
        if (auto asset = node.find("asset"); asset != node.end() && asset->is_string()) {
            const auto sub = node.find("subAsset");
            paths.emplace(asset->get<std::string>(),
                          sub != node.end() && sub->is_string() ? sub->get<std::string>() : std::string());
        }
        for (const auto& [key, value] : node.items()) {
            CollectAssetReferences(value, paths);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            CollectAssetReferences(value, paths);
        }
    }
}

// A scene or template with marked navigation geometry is packed with its navigation mesh beside it and a
// component that loads it.
std::vector<Packer::Item> WithNavMesh(const Packer::Item& item, const fs::path& work) {
    if (item.type != "Scene" && item.type != "Template") {
        return {item};
    }
    const nlohmann::json content = JsonSource::Read(item.file, "assets/" + item.name);
    const std::string meshName = item.name + ".navmesh";
    std::optional<NavMeshBuilder::Result> built;
    // The builder's messages carry no file name, so it is put in front here.
    try {
        built = NavMeshBuilder::Build(content, meshName);
    } catch (const std::exception& e) {
        throw std::runtime_error("assets/" + item.name + ": " + e.what());
    }
    if (!built) {
        return {item};
    }
    // The changed document goes to the work folder and the source stays untouched. The item keeps
    // its asset name while its file points to the copy.
    const fs::path packed = work / "navmesh" / item.name;
    const fs::path mesh = work / "navmesh" / meshName;
    WriteFile(packed, built->content.dump(1));
    WriteFile(mesh, std::string_view(reinterpret_cast<const char*>(built->data.data()), built->data.size()));
    // Both items go into the bundle of the original, so the reference from the new component to
    // the mesh stays inside one bundle.
    return {{packed, item.name, item.type}, {mesh, meshName, "TextAsset"}};
}

// The names of the sub-assets stored with a packed asset; none for a type that stores none.
std::optional<std::set<std::string>> SubAssetNames(const Packer::Item& item) {
    // An empty set and no value differ: the first is a type that can hold sub-assets but has none
    // here, the second a type that cannot. AddReferenceDependencies reports them with different
    // messages.
    std::set<std::string> names;
    auto addNames = [&names](const nlohmann::json& list) {
        for (const auto& entry : list) {
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
                names.insert(entry["name"].get<std::string>());
            }
        }
    };
    if (item.type == "Texture2D") {
        const fs::path sprites = item.file.string() + std::string(kSpritesSuffix);
        if (fs::exists(sprites)) {
            addNames(JsonSource::Read(sprites, "assets/" + item.name + std::string(kSpritesSuffix))
                         .value("sprites", nlohmann::json::array()));
        }
    } else if (item.type == "AnimationClips") {
        addNames(JsonSource::Read(item.file, "assets/" + item.name).value("clips", nlohmann::json::array()));
    } else if (item.type == "AudioMixer") {
        for (const auto& group :
             JsonSource::Read(item.file, "assets/" + item.name).value("groups", nlohmann::json::array())) {
            if (group.is_string()) {
                const std::string path = group.get<std::string>();
                // A group is known by the last part of its path: "Master/Music" gives "Music", and
                // a path without a slash is taken whole.
                names.insert(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
            }
        }
    } else if (item.type == "Model") {
        // Meshes, materials, clips and the avatar of a model share one set, so a reference is
        // checked by name without regard to the kind.
        const Engine::ModelFile model =
            Engine::ModelFile::Parse(JsonSource::Read(item.file, "assets/" + item.name));
        for (const auto& mesh : model.meshes) {
            names.insert(mesh.name);
        }
        names.insert(model.materials.begin(), model.materials.end());
        for (const auto& clip : model.clips) {
            names.insert(clip.name);
        }
        if (!model.avatarName.empty()) {
            names.insert(model.avatarName);
        }
    } else {
        return std::nullopt;
    }
    return names;
}

// Makes the list for an error message, in alphabetical order, and cuts it once the text passes 200
// characters so that a large model does not bury the message.
std::string Listed(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
        if (text.size() > 200) {
            return text + ", ...";
        }
    }
    return text.empty() ? "none" : text;
}

} // namespace

Packer::Packer(fs::path src, fs::path out, Platform p, Quern::VersionFile v, Options o)
    : source(std::move(src)), output(std::move(out)), platform(p), version(std::move(v)), options(o) {}

// The manifest's file name comes from this too, in lower case: "android" or "linux".
std::string Packer::FolderName(Platform platform) {
    return platform == Platform::Android ? "Android" : "Linux";
}

// A source without lua/ gives a warning and still gets the run time's scripts, while a lua/ folder
// without Main.lua stops the build.
void Packer::CollectLua() {
    const fs::path luaRoot = source / "lua";
    if (!fs::is_directory(luaRoot)) {
        warnings.push_back(
            "no lua/ folder: the package carries no game scripts (the client needs lua/Main.lua)");
    } else if (!fs::is_regular_file(luaRoot / "Main.lua")) {
        throw std::runtime_error("lua/Main.lua is missing: the client starts the scripts from it");
    }
    // Source path and path below lua/ of every script: the source's own, then the run time's bootstrap
    // scripts it does not carry itself.
    std::vector<std::pair<fs::path, std::string>> scripts;
    for (const fs::path& file : FilesBelow(luaRoot)) {
        if (file.extension() == ".lua") {
            scripts.emplace_back(luaRoot, fs::relative(file, luaRoot).generic_string());
        }
    }
    for (const RuntimeScript& script : RuntimeScripts()) {
        // A script of the same name in the source takes precedence over the built-in one. The
        // others are written out first, because luajit compiles from files.
        if (!fs::exists(luaRoot / script.name)) {
            WriteFile(work / "runtime" / script.name, script.text);
            scripts.emplace_back(work / "runtime", std::string(script.name));
        }
    }
    summary.scripts = scripts.size();
    for (const auto& [root, rel] : scripts) {
        const fs::path compiled = work / (rel + ".bytes");
        CompileLua(root, rel, compiled, options.stripDebugInfo);
        // The first folder chooses the bundle: Logic/Hud.lua goes to lua64/logic.luabundle.q, and
        // Main.lua, having no folder, to lua64/lua.luabundle.q. The entry name inside keeps its
        // upper-case letters.
        const size_t slash = rel.find('/');
        const std::string group =
            slash == std::string::npos ? "lua" : Engine::AssetPath::Lower(rel.substr(0, slash));
        bundles[std::string(kLuaFolder) + "/" + group + ".luabundle.q"].items.push_back(
            {compiled, std::string(kLuaAssetPrefix) + rel + ".bytes", "TextAsset"});
    }
}

// Reads the layout first, since it decides where the assets go, then visits the files, and
// resolves references when all items are in place. Without a layout each asset gets a bundle of
// its own.
void Packer::CollectAssets() {
    const fs::path assetRoot = source / "assets";
    nlohmann::json layout = nlohmann::json::object();
    if (fs::exists(assetRoot / kLayoutFile)) {
        layout = JsonSource::Read(assetRoot / kLayoutFile, "assets/layout.json");
        if (!layout.is_object()) {
            throw std::runtime_error("assets/layout.json is not a JSON object");
        }
    }
    // Asset path (as written under assets/) to the bundle the layout puts it in.
    std::map<std::string, std::string> placed;
    for (const auto& b : layout.value("bundles", nlohmann::json::array())) {
        const std::string name = Engine::AssetPath::Lower(b.at("name").get<std::string>());
        // Creates the bundle even when its asset list is empty; WriteBundles refuses it later if
        // nothing was put in.
        Bundle& bundle = bundles[name];
        bundle.listed = true;
        bundle.dependencies = b.value("dependencies", std::vector<std::string>());
        for (const auto& a : b.value("assets", std::vector<std::string>())) {
            // The key keeps its case, and an asset listed under two bundles ends up in the later
            // one.
            placed[a] = name;
        }
    }
    std::set<std::string> seen;
    for (const fs::path& file : FilesBelow(assetRoot)) {
        const std::string rel = fs::relative(file, assetRoot).generic_string();
        // The layout steers the packing and is no asset. Sprite lists are read together with their
        // texture in WriteBundles.
        if (rel == kLayoutFile || rel.ends_with(kSpritesSuffix)) {
            continue;
        }
        seen.insert(rel);
        const std::string type = TypeOf(rel);
        if (type != "Texture2D" && type != "TextAsset" && type != "AudioClip" && type != "Font" &&
            type != "Model") {
            // Parsed here so that broken JSON stops the run before any bundle is written. Apart
            // from the particle check the result is not used.
            const nlohmann::json source = JsonSource::Read(file, "assets/" + rel);
            if (type == "Template" || type == "Scene") {
                CheckParticleSystems(source, "assets/" + rel);
            }
        }
        if (type == "Template" || type == "Scene") {
            CheckComponents(file, rel, type == "Scene");
        }
        ++summary.assets;
        auto it = placed.find(rel);
        // An asset the layout does not place gets a bundle named after it: UI/Hud.prefab goes to
        // ui/hud.prefab.q.
        const std::string bundle = it != placed.end() ? it->second : Engine::AssetPath::Lower(rel) + ".q";
        // The file passes through the animation, shader and navigation steps in turn, each taking
        // the path the previous one returned. The last can add a second item, which is why this is
        // a loop; the asset was counted once above.
        for (Item& packed : WithNavMesh(
                 {ShaderSources::Prepare(AnimationSources::Prepare(file, rel, type, work), rel, type, work),
                  rel, type},
                 work)) {
            bundles[bundle].items.push_back(std::move(packed));
        }
    }
    // Compares names exactly, so a layout entry that differs from the file in case counts as
    // missing.
    for (const auto& [asset, bundle] : placed) {
        if (!seen.contains(asset)) {
            throw std::runtime_error("assets/layout.json names a missing asset " + asset);
        }
    }
    // Kept in a variable because items() refers to the object it walks and would outlive a
    // temporary.
    const nlohmann::json dependencies = layout.value("dependencies", nlohmann::json::object());
    for (const auto& [name, deps] : dependencies.items()) {
        // Replaces the list given in the bundle's own entry. A name that matches no bundle creates
        // an empty one, which WriteBundles then refuses.
        bundles[Engine::AssetPath::Lower(name)].dependencies = deps.get<std::vector<std::string>>();
    }
    // Comes last: it needs the items of all bundles, and the dependencies it adds would be lost to
    // the assignment above.
    AddReferenceDependencies();
}

// Stops at the first fault and counts the rest, so three faults show one and "(and 2 more)". When
// unknown components are allowed, each fault becomes a warning instead.
void Packer::CheckComponents(const fs::path& file, const std::string& rel, bool scene) {
    const std::vector<std::string> faults =
        TemplateChecker::Faults(JsonSource::Read(file, "assets/" + rel), scene);
    if (faults.empty()) {
        return;
    }
    if (!options.allowUnknownComponents) {
        std::string message = "assets/" + rel + ": " + faults.front();
        if (faults.size() > 1) {
            message += " (and " + std::to_string(faults.size() - 1) + " more)";
        }
        throw std::runtime_error(message);
    }
    for (const std::string& fault : faults) {
        warnings.push_back("assets/" + rel + ": " + fault);
    }
}

// Checks that each reference leads to a packed asset and adds the bundle of that asset to the
// dependencies. The index is filled in a pass of its own, since a reference may point to a bundle
// that comes later in the map.
void Packer::AddReferenceDependencies() {
    std::map<std::string, std::string> bundleOf; // lower-cased asset path to its bundle
    std::map<std::string, const Item*> itemOf;   // lower-cased asset path to the packed asset
    for (const auto& [name, bundle] : bundles) {
        for (const Item& item : bundle.items) {
            bundleOf[Engine::AssetPath::Lower(item.name)] = name;
            // The pointer stays valid because this function changes dependency lists and leaves
            // the item lists alone.
            itemOf[Engine::AssetPath::Lower(item.name)] = &item;
        }
    }
    // Keeps the names already read, so an asset whose sub-assets are named many times is parsed
    // for them once.
    std::map<std::string, std::optional<std::set<std::string>>> subAssetsOf;
    for (auto& [name, bundle] : bundles) {
        for (const Item& item : bundle.items) {
            // Files of other types are not searched. A new type whose JSON holds asset references
            // must be added here, or they go unchecked and yield no dependency.
            static const std::set<std::string, std::less<>> referencing{
                "Template", "Scene",    "AnimationClips", "AnimatorController", "AnimatorOverrideController",
                "Model",    "DataAsset"};
            if (!referencing.contains(item.type)) {
                continue;
            }
            std::set<std::pair<std::string, std::string>> paths;
            // Reads the packed file, not the source, so the reference to a generated navigation
            // mesh is resolved as well.
            CollectAssetReferences(JsonSource::Read(item.file, "assets/" + item.name), paths);
            for (const auto& [path, subAsset] : paths) {
                // References ignore case, unlike the asset names in the layout.
                const std::string key = Engine::AssetPath::Lower(path);
                auto it = bundleOf.find(key);
                if (it == bundleOf.end()) {
                    throw std::runtime_error("assets/" + item.name + " names a missing asset " + path);
                }
                if (!subAsset.empty()) {
                    auto known = subAssetsOf.find(key);
                    if (known == subAssetsOf.end()) {
                        known = subAssetsOf.emplace(key, SubAssetNames(*itemOf.at(key))).first;
                    }
                    if (!known->second) {
                        throw std::runtime_error("assets/" + item.name + " names the sub-asset \"" +
                                                 subAsset + "\" of " + path + ", which stores no sub-assets");
                    }
                    if (!known->second->contains(subAsset)) {
                        throw std::runtime_error("assets/" + item.name + " names a missing sub-asset \"" +
                                                 subAsset + "\" of " + path +
                                                 " (it has: " + Listed(*known->second) + ")");
                    }
                }
                auto& deps = bundle.dependencies;
                // A reference within the bundle needs no dependency, and one already listed is not
                // repeated. New names go to the end, after those from the layout.
                if (it->second != name && std::find(deps.begin(), deps.end(), it->second) == deps.end()) {
                    deps.push_back(it->second);
                }
            }
        }
    }
}

// Writes one zip per bundle with a table of contents, and a further one that holds the manifest.
// Dependencies must be final by now, as they are copied into the manifest.
void Packer::WriteBundles(const fs::path& bundleDir) {
    nlohmann::json manifest{{"bundles", nlohmann::json::object()}};
    for (const auto& [name, bundle] : bundles) {
        if (bundle.items.empty()) {
            throw std::runtime_error("bundle " + name + " has no assets");
        }
        nlohmann::json toc{
            {"format", Engine::AssetBundle::kFormat}, {"scene", false}, {"assets", nlohmann::json::array()}};
        const fs::path target = bundleDir / name;
        fs::create_directories(target.parent_path());
        Engine::ZipWriter zip(target.string());
        for (const Item& item : bundle.items) {
            nlohmann::json entry{{"name", item.name}, {"type", item.type}};
            const fs::path sprites = item.file.string() + std::string(kSpritesSuffix);
            if (item.type == "Texture2D" && fs::exists(sprites)) {
                const auto meta =
                    JsonSource::Read(sprites, "assets/" + item.name + std::string(kSpritesSuffix));
                if (!meta.is_object() || !meta.contains("sprites")) {
                    throw std::runtime_error(sprites.string() + " needs a \"sprites\" list");
                }
                entry["sprites"] = meta["sprites"];
            }
            if (item.type == "Scene") {
                // A single scene marks the whole bundle as a scene bundle.
                toc["scene"] = true;
            }
            toc["assets"].push_back(std::move(entry));
            zip.Add(item.name, ReadFile(item.file));
        }
        // Added after the assets because the loop above fills it. Close has to come before
        // FixEntryTimes, which opens the same file again.
        zip.Add(Engine::AssetBundle::kTocEntry, toc.dump(1));
        zip.Close();
        FixEntryTimes(target);
        manifest["bundles"][name] = bundle.dependencies;
    }
    const fs::path manifestPath = bundleDir / Engine::AssetPath::Lower(FolderName(platform));
    Engine::ZipWriter zip(manifestPath.string());
    const std::string assetName(Engine::AssetBundleManifest::kAssetName);
    zip.Add(assetName, manifest.dump(1));
    // The innermost braces are the name and type pairs, the next make them an object, and the
    // outer ones a list with that one object.
    nlohmann::json toc{{"format", Engine::AssetBundle::kFormat},
                       {"scene", false},
                       {"assets", {{{"name", assetName}, {"type", "AssetBundleManifest"}}}}};
    zip.Add(Engine::AssetBundle::kTocEntry, toc.dump(1));
    zip.Close();
    FixEntryTimes(manifestPath);
}

// Runs after the bundles are written so that a clash with one of them is noticed. Two loose files
// whose names differ in case alone clash as well.
void Packer::CopyLooseFiles(const fs::path& bundleDir) {
    const fs::path root = source / "files";
    if (!fs::is_directory(root)) {
        return;
    }
    for (const fs::path& file : FilesBelow(root)) {
        // Loose files are looked up by lower-case name, as bundles are.
        const fs::path target =
            bundleDir / Engine::AssetPath::Lower(fs::relative(file, root).generic_string());
        if (fs::exists(target)) {
            throw std::runtime_error("loose file " + file.string() + " clashes with a packed file");
        }
        fs::create_directories(target.parent_path());
        fs::copy_file(file, target);
        ++summary.files;
    }
}

void Packer::WriteIndexFiles(const fs::path& bundleDir) {
    std::string packInfo;
    for (const auto& [name, bundle] : bundles) {
        // Bundles named in the layout are listed; those made for single assets or scripts are left
        // out unless the layout names them too.
        if (!bundle.listed) {
            continue;
        }
        packInfo += "::" + name + "\n";
        for (const Item& item : bundle.items) {
            packInfo += Engine::AssetPath::Lower(item.name) + "\n";
        }
    }
    WriteFile(bundleDir / "bundle_pack_info.txt", packInfo);
    std::vector<std::string> files;
    // Walks the folder after bundle_pack_info.txt is written, so that file is in the list.
    for (const fs::path& file : FilesBelow(bundleDir)) {
        files.push_back(fs::relative(file, bundleDir).generic_string());
    }
    // The list names itself although it does not exist yet, hence the added entry and the second
    // sort.
    files.push_back("cur_files_info.txt");
    std::sort(files.begin(), files.end());
    std::string list;
    for (const auto& f : files) {
        list += f + "\r\n";
    }
    WriteFile(bundleDir / "cur_files_info.txt", list);
}

void Packer::WriteVersionFiles(const fs::path& bundleDir) {
    const std::set<std::string> versionFiles{std::string(kVersionFile), std::string(kPackageMarker),
                                             std::string(kPatchList)};
    // Taken before the three version files are written, so the marker that changes with each build
    // cannot alter the list.
    const Quern::PatchList list = Quern::PatchList::FromFolder(bundleDir, versionFiles);
    WriteFile(bundleDir / kVersionFile, version.ToText());
    WriteFile(bundleDir / kPackageMarker, NewPackageMarker(version.rvn));
    WriteFile(bundleDir / kPatchList, list.ToText());
}

void Packer::Run() {
    if (!fs::is_directory(source)) {
        throw std::runtime_error("no content source folder " + source.string());
    }
    // A sibling of the output, so both lie in the same folder and the final rename moves the tree
    // without copying. Leftovers of an aborted run are cleared first.
    const fs::path staging = output.string() + ".staging";
    fs::remove_all(staging);
    try {
        Build(staging);
    } catch (...) {
        fs::remove_all(staging);
        throw;
    }
    fs::remove_all(staging);
}

void Packer::Build(const fs::path& staging) {
    // Set before the collecting steps, which write compiled and generated files here. Items point
    // to these files, so the folder must last until WriteBundles has read them.
    work = staging / "compiled";
    CollectLua();
    CollectAssets();
    // The bundle folder as the platform lays it out inside the package.
    const fs::path packageRoot = staging / "package";
    // Android gets the lower-cased platform folder, the desktop the name as it is:
    // assets/bundles/android against StreamingAssets/bundles/Linux.
    const fs::path bundleDir =
        platform == Platform::Android
            ? packageRoot / "assets" / "bundles" / Engine::AssetPath::Lower(FolderName(platform))
            : packageRoot / "StreamingAssets" / "bundles" / FolderName(platform);
    fs::create_directories(bundleDir);
    WriteBundles(bundleDir);
    summary.bundles = bundles.size();
    CopyLooseFiles(bundleDir);
    WriteIndexFiles(bundleDir);
    WriteVersionFiles(bundleDir);
    // Placed after the steps that can reject the content, so such a failure leaves the previous
    // package in place.
    fs::remove_all(output);
    if (platform == Platform::Desktop) {
        // The desktop output is the folder itself. For Android it is a single archive, so the tree
        // is zipped with paths relative to the package root.
        fs::rename(packageRoot, output);
    } else {
        fs::create_directories(output.parent_path());
        Engine::ZipWriter zip(output.string());
        for (const fs::path& file : FilesBelow(packageRoot)) {
            zip.Add(fs::relative(file, packageRoot).generic_string(), ReadFile(file));
        }
        zip.Close();
    }
}

} // namespace Tools
