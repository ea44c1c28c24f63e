#pragma once

#include "foundation/patch/PatchList.h"
#include "foundation/patch/VersionFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ZipArchive;
}

namespace Tools {

// Reads a package built by saltmarch-pack: a desktop package folder or an Android package zip.
class PackageReader {
public:
    // Throws std::runtime_error when the path holds no package or its version files are missing.
    explicit PackageReader(const std::filesystem::path& path);
    ~PackageReader();

    // The lower-cased platform folder of the bundles ("linux", "android").
    const std::string& Platform() const { return platform; }
    const Quern::VersionFile& Version() const { return version; }
    const Quern::PatchList& List() const { return list; }
    // A file of the bundle folder; throws std::runtime_error when it is missing.
    std::vector<std::uint8_t> Read(const std::string& relativePath) const;

private:
    std::filesystem::path bundleDir;         // desktop package
    std::unique_ptr<Engine::ZipArchive> zip; // Android package
    std::string zipPrefix;
    std::string platform;
    Quern::VersionFile version;
    Quern::PatchList list;
};

} // namespace Tools
