#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Quern {
class PatchList;
} // namespace Quern

namespace Tools {

class PackageReader;

// Lays out a patch server tree that brings clients of an old package to the content of a new one (see
// tools/README.md for the tree).
class Publisher {
public:
    // The head-code key that clients use unless configured otherwise.
    static constexpr std::string_view kDefaultHeadCodeKey = "Qn7rSaltM4rchHc1";

    struct Options {
        std::filesystem::path oldPackage;
        std::filesystem::path newPackage;
        std::filesystem::path output;
        std::string download;      // patch server address; empty: the new package's
        std::string versionFolder; // empty: "r" and the new revision
        bool compress = false;     // bundles as 7z archives
        std::string serMark;
        std::string postfix;
        std::string key{kDefaultHeadCodeKey};
        std::string patchEnable = "1";
        std::string isPub = "1";
        std::string luaCode;
        std::optional<std::string> spMark;         // head code "SPMark"
        std::optional<int> headVersion;            // empty: the old package's revision
        std::map<std::string, std::string> stores; // package source list: key to store address
        std::filesystem::path signingKey;          // Ed25519 PEM private key; empty: nothing signed
    };

    explicit Publisher(Options options);
    // Replaces the output folder; throws std::runtime_error (std::invalid_argument for bad options).
    void Run();

    // The head code's JSON text.
    std::string HeadCodeJson(int defaultHeadVersion) const;

private:
    // Writes the file and, with a signing key, its signature beside it.
    void WriteSigned(const std::filesystem::path& path, std::string_view text) const;
    void WriteFiles(const PackageReader& package, const Quern::PatchList& files,
                    const std::filesystem::path& folder) const;

    Options options;
};

} // namespace Tools
