#include "engine/assets/AssetPath.h"
#include "tools/pack/Packer.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/ZipArchive.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLuaFolder = "lua64";
constexpr std::string_view kLuaAssetPrefix = "Assets/BundleResources/lua64/";
constexpr std::string_view kLayoutFile = "layout.json";
constexpr std::string_view kSpritesSuffix = ".sprites.json";

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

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
    if (ends(".anim")) {
        return "AnimationClips";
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

void CompileLua(const fs::path& source, const fs::path& target) {
    fs::create_directories(target.parent_path());
    const std::string src = source.string();
    const std::string dst = target.string();
    const char* argv[] = {"luajit", "-b", src.c_str(), dst.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "luajit", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        throw std::runtime_error("cannot run luajit");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("luajit -b failed for " + src);
    }
}

} // namespace

Packer::Packer(fs::path src, fs::path out, Platform p)
    : source(std::move(src)), output(std::move(out)), platform(p) {}

std::string Packer::FolderName(Platform platform) {
    return platform == Platform::Android ? "Android" : "Linux";
}

void Packer::CollectLua() {
    const fs::path luaRoot = source / "lua";
    for (const fs::path& file : FilesBelow(luaRoot)) {
        if (file.extension() != ".lua") {
            continue;
        }
        const std::string rel = fs::relative(file, luaRoot).generic_string();
        const fs::path compiled = work / (rel + ".bytes");
        CompileLua(file, compiled);
        const size_t slash = rel.find('/');
        const std::string group = slash == std::string::npos ? "lua" : Engine::AssetPath::Lower(rel.substr(0, slash));
        bundles[std::string(kLuaFolder) + "/" + group + ".luabundle.q"].items.push_back(
            {compiled, std::string(kLuaAssetPrefix) + rel + ".bytes", "TextAsset"});
    }
}

void Packer::CollectAssets() {
    const fs::path assetRoot = source / "assets";
    nlohmann::json layout = nlohmann::json::object();
    if (fs::exists(assetRoot / kLayoutFile)) {
        const auto bytes = ReadFile(assetRoot / kLayoutFile);
        layout = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!layout.is_object()) {
            throw std::runtime_error("assets/layout.json is not a JSON object");
        }
    }
    // Asset path (as written under assets/) to the bundle the layout puts it in.
    std::map<std::string, std::string> placed;
    for (const auto& b : layout.value("bundles", nlohmann::json::array())) {
        const std::string name = Engine::AssetPath::Lower(b.at("name").get<std::string>());
        Bundle& bundle = bundles[name];
        bundle.listed = true;
        bundle.dependencies = b.value("dependencies", std::vector<std::string>());
        for (const auto& a : b.value("assets", std::vector<std::string>())) {
            placed[a] = name;
        }
    }
    std::set<std::string> seen;
    for (const fs::path& file : FilesBelow(assetRoot)) {
        const std::string rel = fs::relative(file, assetRoot).generic_string();
        if (rel == kLayoutFile || rel.ends_with(kSpritesSuffix)) {
            continue;
        }
        seen.insert(rel);
        const std::string type = TypeOf(rel);
        if (type != "Texture2D" && type != "TextAsset" && type != "AudioClip" && type != "Font") {
            const auto bytes = ReadFile(file);
            if (!nlohmann::json::accept(bytes.begin(), bytes.end())) {
                throw std::runtime_error("assets/" + rel + " is not valid JSON");
            }
        }
        auto it = placed.find(rel);
        const std::string bundle = it != placed.end() ? it->second : Engine::AssetPath::Lower(rel) + ".q";
        bundles[bundle].items.push_back({file, rel, type});
    }
    for (const auto& [asset, bundle] : placed) {
        if (!seen.contains(asset)) {
            throw std::runtime_error("assets/layout.json names a missing asset " + asset);
        }
    }
    const nlohmann::json dependencies = layout.value("dependencies", nlohmann::json::object());
    for (const auto& [name, deps] : dependencies.items()) {
        bundles[Engine::AssetPath::Lower(name)].dependencies = deps.get<std::vector<std::string>>();
    }
}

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
                const auto bytes = ReadFile(sprites);
                const auto meta = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
                if (!meta.is_object() || !meta.contains("sprites")) {
                    throw std::runtime_error(sprites.string() + " needs a \"sprites\" list");
                }
                entry["sprites"] = meta["sprites"];
            }
            if (item.type == "Scene") {
                toc["scene"] = true;
            }
            toc["assets"].push_back(std::move(entry));
            zip.Add(item.name, ReadFile(item.file));
        }
        zip.Add(Engine::AssetBundle::kTocEntry, toc.dump(1));
        zip.Close();
        manifest["bundles"][name] = bundle.dependencies;
    }
    Engine::ZipWriter zip((bundleDir / Engine::AssetPath::Lower(FolderName(platform))).string());
    const std::string assetName(Engine::AssetBundleManifest::kAssetName);
    zip.Add(assetName, manifest.dump(1));
    nlohmann::json toc{{"format", Engine::AssetBundle::kFormat},
                       {"scene", false},
                       {"assets", {{{"name", assetName}, {"type", "AssetBundleManifest"}}}}};
    zip.Add(Engine::AssetBundle::kTocEntry, toc.dump(1));
    zip.Close();
}

void Packer::WriteIndexFiles(const fs::path& bundleDir) {
    std::string packInfo;
    for (const auto& [name, bundle] : bundles) {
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
    for (const fs::path& file : FilesBelow(bundleDir)) {
        files.push_back(fs::relative(file, bundleDir).generic_string());
    }
    files.push_back("cur_files_info.txt");
    std::sort(files.begin(), files.end());
    std::string list;
    for (const auto& f : files) {
        list += f + "\r\n";
    }
    WriteFile(bundleDir / "cur_files_info.txt", list);
}

void Packer::Run() {
    if (!fs::is_directory(source)) {
        throw std::runtime_error("no content source folder " + source.string());
    }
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
    work = staging / "compiled";
    CollectLua();
    CollectAssets();
    // The bundle folder as the platform lays it out inside the package.
    const fs::path packageRoot = staging / "package";
    const fs::path bundleDir = platform == Platform::Android
                                   ? packageRoot / "assets" / "bundles" / Engine::AssetPath::Lower(FolderName(platform))
                                   : packageRoot / "StreamingAssets" / "bundles" / FolderName(platform);
    fs::create_directories(bundleDir);
    WriteBundles(bundleDir);
    WriteIndexFiles(bundleDir);
    fs::remove_all(output);
    if (platform == Platform::Desktop) {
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
