/*
 * Finds the bundle folder of a package on disk or inside a zip, then loads its version fields and
 * patch list. The constructor first settles where files live, and Read depends on that choice, so
 * the location must be known before the two version files are fetched. After construction, Read
 * serves both forms by the same relative paths.
 */
#include "tools/publish/PackageReader.h"

#include "engine/assets/AssetPath.h"
#include "engine/assets/ZipArchive.h"
#include "foundation/tables/QTabFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Tools {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kApkBundles = "assets/bundles/";

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

PackageReader::PackageReader(const fs::path& path) {
    if (fs::is_directory(path)) {
        const fs::path bundles = path / "StreamingAssets" / "bundles";
        if (fs::is_directory(bundles)) {
            // The first folder found is taken as the platform, and directory order is unspecified,
            // so a package should hold just one.
            for (const auto& e : fs::directory_iterator(bundles)) {
                if (e.is_directory()) {
                    bundleDir = e.path();
                    platform = Engine::AssetPath::Lower(e.path().filename().string());
                    break;
                }
            }
        }
    } else if (fs::is_regular_file(path)) {
        zip = Engine::ZipArchive::OpenFile(path.string());
        // An archive that did not open gives an empty list, which leaves platform empty and ends
        // in the error below.
        for (const std::string& name : zip ? zip->EntryNames() : std::vector<std::string>{}) {
            // The search starts behind the prefix to find the end of the platform folder. For
            // "assets/bundles/android/patch_version" the prefix is 15 long and the slash is at 22,
            // which gives the platform "android" and the zip prefix "assets/bundles/android/". A
            // patch_version in a deeper folder does not match.
            const size_t slash = name.find('/', kApkBundles.size());
            if (name.starts_with(kApkBundles) && slash != std::string::npos &&
                name.substr(slash) == "/patch_version") {
                zipPrefix = name.substr(0, slash + 1);
                platform =
                    Engine::AssetPath::Lower(name.substr(kApkBundles.size(), slash - kApkBundles.size()));
                break;
            }
        }
    }
    // Both branches set platform only when they find a package, so an empty one stands for
    // failure.
    if (platform.empty()) {
        throw std::runtime_error("no package at " + path.string());
    }
    auto table = QTabFile::LoadFromString(Text(Read("patch_version")));
    version.rvn = table->GetInteger(1, "rvn");
    version.luaRvn = table->GetInteger(1, "luaRvn");
    version.engineRvn = table->GetInteger(1, "engineRvn");
    version.download = table->GetString(1, "download");
    version.spMark = table->GetString(1, "spMark");
    version.headMark = table->GetString(1, "headMark");
    version.postfix = table->GetString(1, "postfix");
    version.version = table->GetString(1, "version");
    version.minEngineRvn = table->GetInteger(1, "minEngineRvn");
    version.patchCompressed = table->GetInteger(1, "patchCompressed");
    version.baseRvn = table->GetInteger(1, "baseRvn");
    list = Quern::PatchList::Parse(Text(Read("patch_info")));
}

// Defined here because the header only declares ZipArchive, and unique_ptr needs the complete type
// to destroy it.
PackageReader::~PackageReader() = default;

std::vector<std::uint8_t> PackageReader::Read(const std::string& relativePath) const {
    if (zip) {
        if (auto bytes = zip->Read(zipPrefix + relativePath)) {
            return std::move(*bytes);
        }
    } else {
        std::ifstream in(bundleDir / relativePath, std::ios::binary);
        if (in) {
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    }
    // Shared by both forms: a missing zip entry and a file that cannot be opened end up here.
    throw std::runtime_error("the package lacks " + relativePath);
}

} // namespace Tools
