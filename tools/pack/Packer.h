#pragma once

#include "foundation/patch/VersionFile.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tools {

// Builds a content package from a source folder (see tools/README.md for the layout).
class Packer {
public:
    enum class Platform { Desktop, Android };

    // The version file's fields come from `version`; its "version" folder is left to the publisher.
    Packer(std::filesystem::path source, std::filesystem::path output, Platform platform,
           Quern::VersionFile version = {});
    // Throws std::runtime_error with a message naming the faulty source.
    void Run();

    // "Linux" or "Android": the platform folder name; the manifest bundle is named after it in lower case.
    static std::string FolderName(Platform platform);

    struct Item {
        std::filesystem::path file; // source file
        std::string name;           // asset name stored in the bundle
        std::string type;
    };

private:
    struct Bundle {
        std::vector<Item> items;
        std::vector<std::string> dependencies;
        bool listed = false; // named by the layout: its assets go into the pack index
    };

    void Build(const std::filesystem::path& staging);
    void CollectLua();
    void CollectAssets();
    // Makes each bundle depend on the bundles holding the assets its templates reference.
    void AddReferenceDependencies();
    void WriteBundles(const std::filesystem::path& bundleDir);
    // SRC/files/ as it is, beside the bundles.
    void CopyLooseFiles(const std::filesystem::path& bundleDir);
    void WriteIndexFiles(const std::filesystem::path& bundleDir);
    void WriteVersionFiles(const std::filesystem::path& bundleDir);

    std::filesystem::path source;
    std::filesystem::path output;
    Platform platform;
    Quern::VersionFile version;
    std::filesystem::path work; // compiled scripts
    std::map<std::string, Bundle> bundles;
};

} // namespace Tools
