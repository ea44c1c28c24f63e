#pragma once

#include "foundation/patch/VersionFile.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tools {

// How a Packer treats its source.
struct PackOptions {
    // Compile scripts without line information (a shipping build); errors then name no line.
    bool stripDebugInfo = false;
    // Pack component types and fields the client does not know with a warning instead of refusing them
    // (content for a build that registers its own components).
    bool allowUnknownComponents = false;
};

// Builds a content package from a source folder (see tools/README.md for the layout).
class Packer {
public:
    enum class Platform { Desktop, Android };

    using Options = PackOptions;

    // What a run packed.
    struct Summary {
        std::size_t scripts = 0;
        std::size_t assets = 0;
        std::size_t bundles = 0;
        std::size_t files = 0;
    };

    // The version file's fields come from `version`; its "version" folder is left to the publisher.
    Packer(std::filesystem::path source, std::filesystem::path output, Platform platform,
           Quern::VersionFile version = {}, Options options = {});
    // Throws std::runtime_error with a message naming the faulty source. Templates and scenes are checked
    // against the component field registry as it is filled when the packer runs.
    void Run();
    const Summary& Result() const { return summary; }
    // What the run packed but a developer should look at, one line each.
    const std::vector<std::string>& Warnings() const { return warnings; }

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
    // Refuses a template or scene whose components the client does not know.
    void CheckComponents(const std::filesystem::path& file, const std::string& rel, bool scene);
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
    Options options;
    Summary summary;
    std::vector<std::string> warnings;
    std::filesystem::path work; // compiled scripts
    std::map<std::string, Bundle> bundles;
};

} // namespace Tools
