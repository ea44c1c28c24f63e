/*
 * Turns two packages into a folder tree for a patch server. Run checks the options and the package
 * pair first, then builds the tree in a staging folder beside the output and swaps it in at the
 * end, so a failure while building leaves an earlier output as it was. The tree holds a version
 * file, a revision folder with the changed files, a base folder with the old package's content,
 * encrypted head codes and a store list. Package bytes pass through WriteFiles, which checks them
 * against the patch list before writing; the patch lists and head codes go through WriteSigned.
 */
#include "tools/publish/Publisher.h"

#include "foundation/PathGuard.h"
#include "foundation/crypto/AES.h"
#include "foundation/patch/ContentSignature.h"
#include "foundation/patch/PatchList.h"
#include "foundation/patch/RelativePath.h"
#include "foundation/patch/SevenZip.h"
#include "tools/publish/PackageReader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace Tools {

namespace fs = std::filesystem;

namespace {

// With compression on, files with this ending become archives; all others are still written as
// they are.
constexpr std::string_view kBundleExtension = ".q";

void WriteFile(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open and a failed write both leave the stream in a failed state, so this one test
    // covers both.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A name part of a server file name: empty, or one plain path component.
void CheckNamePart(const std::string& what, const std::string& value) {
    if (!value.empty() && !Quern::PathGuard::IsPlainName(value)) {
        throw std::invalid_argument(what + " cannot be part of a file name: " + value);
    }
}

} // namespace

Publisher::Publisher(Options o) : options(std::move(o)) {}

// The default version comes from the caller because it is known only once the old package has been
// read. SPMark is written when the option was given, even as an empty string, and is left out
// otherwise.
std::string Publisher::HeadCodeJson(int defaultHeadVersion) const {
    nlohmann::json head{{"HeadVersion", options.headVersion.value_or(defaultHeadVersion)},
                        {"PatchEnable", options.patchEnable},
                        {"IsPub", options.isPub},
                        {"luaCode", options.luaCode}};
    if (options.spMark) {
        head["SPMark"] = *options.spMark;
    }
    return head.dump();
}

void Publisher::WriteSigned(const fs::path& path, std::string_view text) const {
    WriteFile(path, text);
    if (!options.signingKey.empty()) {
        // The signature covers exactly the bytes written above, so for a head code it covers the
        // encrypted Base64 text, not the JSON.
        const std::vector<std::uint8_t> signature = Quern::ContentSignature::Sign(
            options.signingKey, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        WriteFile(path.string() + std::string(Quern::ContentSignature::kSuffix),
                  std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
    }
}

void Publisher::WriteFiles(const PackageReader& package, const Quern::PatchList& files,
                           const fs::path& folder) const {
    for (const Quern::PatchList::Entry& e : files.entries) {
        // This has to come before the path is joined to the folder: joining an absolute path would
        // discard the folder, and ".." parts could climb out of it.
        if (!Quern::RelativePath::IsSafe(e.path)) {
            throw std::runtime_error("unsafe path in the patch list: " + e.path);
        }
        const std::vector<std::uint8_t> bytes = package.Read(e.path);
        // The published patch_info repeats the package's own list, so content that doesn't match
        // it stops the run here.
        if (Quern::PatchList::Md5(bytes) != e.md5 || bytes.size() != e.size) {
            throw std::runtime_error(e.path + " differs from the package's patch list");
        }
        const fs::path target = folder / e.path;
        fs::create_directories(target.parent_path());
        // "a.q" becomes "a.q.7z" with one member named "a.q". The MD5 and size in the list remain
        // those of the uncompressed bytes.
        if (options.compress && e.path.ends_with(kBundleExtension)) {
            Quern::SevenZip::Write(target.string() + ".7z", target.filename().string(), bytes);
        } else {
            WriteFile(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
    }
}

void Publisher::Run() {
    // The length is counted in bytes, and the key span built further down takes exactly 16 of
    // them.
    if (options.key.size() != 16) {
        throw std::invalid_argument("the head-code key must be 16 characters");
    }
    CheckNamePart("the server mark", options.serMark);
    CheckNamePart("the postfix", options.postfix);
    const PackageReader oldPackage(options.oldPackage);
    const PackageReader newPackage(options.newPackage);
    const Quern::VersionFile& oldVersion = oldPackage.Version();
    if (oldPackage.Platform() != newPackage.Platform()) {
        throw std::runtime_error("the packages are for different platforms");
    }
    // Equal revisions pass; only a step backwards is refused.
    if (newPackage.Version().rvn < oldVersion.rvn) {
        throw std::runtime_error("the new package's revision is below the old one's");
    }
    const std::string& platform = newPackage.Platform();
    const std::string bundlesRelative = "bundles/" + platform + "/";

    Quern::VersionFile remote = newPackage.Version();
    // The address is taken from the option, else from the new package, else from the old one.
    if (!options.download.empty()) {
        remote.download = options.download;
    } else if (remote.download.empty()) {
        remote.download = oldVersion.download;
    }
    if (remote.download.empty()) {
        throw std::invalid_argument("no patch server address: give --download");
    }
    // Without a folder name, revision 120 gives "r120".
    remote.version = options.versionFolder;
    if (remote.version.empty()) {
        remote.version = std::string("r").append(std::to_string(remote.rvn));
    }
    remote.patchCompressed = options.compress ? 1 : 0;
    remote.baseRvn = oldVersion.rvn;
    const std::string baseFolder = "b_" + std::to_string(remote.baseRvn);
    // Both folders get a patch_info under the same relative path, so a version folder named like
    // the base folder would mix the two sets.
    if (!Quern::RelativePath::IsSafe(remote.version) || remote.version == baseFolder) {
        throw std::invalid_argument("bad version folder: " + remote.version);
    }

    // An option given as an empty string still overrides the old package's mark, and so drops that
    // part of the name.
    const std::string spMark = options.spMark.value_or(oldVersion.spMark);
    CheckNamePart("the special mark", spMark);
    std::string versionName = "patch_version_" + platform;
    if (!spMark.empty()) {
        versionName += "_" + spMark;
    }
    if (!options.serMark.empty()) {
        versionName += "_" + options.serMark;
    }
    if (!options.postfix.empty()) {
        // With platform "P", special mark "x", server mark "t" and postfix "txt" the name is
        // "patch_version_P_x_t.txt".
        versionName += "." + options.postfix;
    }

    // A sibling of the output, so that the final rename stays within one parent folder. Leftovers
    // of an interrupted run are cleared first.
    const fs::path staging = options.output.string() + ".staging";
    fs::remove_all(staging);
    try {
        WriteFile(staging / versionName, remote.ToText());

        // The revision's folder: the whole new list, and the files a client of the old package lacks.
        Quern::PatchList changed;
        for (const Quern::PatchList::Entry& e : newPackage.List().entries) {
            const Quern::PatchList::Entry* before = oldPackage.List().Find(e.path);
            // Only the MD5 decides. Files that exist only in the old package appear in neither
            // this set nor the new list.
            if (before == nullptr || before->md5 != e.md5) {
                changed.entries.push_back(e);
            }
        }
        const fs::path revision = staging / remote.version / bundlesRelative;
        WriteFiles(newPackage, changed, revision);
        WriteSigned(revision / "patch_info", newPackage.List().ToText());
        // The base set: the old package's whole content.
        const fs::path base = staging / baseFolder / bundlesRelative;
        WriteFiles(oldPackage, oldPackage.List(), base);
        WriteSigned(base / "patch_info", oldPackage.List().ToText());

        const std::span<const std::uint8_t> key(reinterpret_cast<const std::uint8_t*>(options.key.data()),
                                                16);
        const std::string headCode =
            BrixFramework::AES::AESEncryptStringToBase64(HeadCodeJson(oldVersion.rvn), key);
        CheckNamePart("the package's special mark", oldVersion.spMark);
        // The name uses the old package's mark; the spMark option changes the JSON and the version
        // file name, not this one.
        const std::string headName =
            "head_code_" + platform + (oldVersion.spMark.empty() ? "" : "_" + oldVersion.spMark);
        WriteSigned(staging / headName, headCode);
        // The set merges equal marks from both packages into one file. The empty mark is dropped
        // because the unmarked head code is already written.
        std::set<std::string> headMarks{oldVersion.headMark, newPackage.Version().headMark};
        headMarks.erase("");
        for (const std::string& mark : headMarks) {
            CheckNamePart("the head mark", mark);
            WriteSigned(staging / (headName + "_" + mark), headCode);
        }

        // Starting from an object makes an empty store list come out as "{}" instead of "null".
        nlohmann::json sources = nlohmann::json::object();
        for (const auto& [channel, address] : options.stores) {
            sources[channel] = address;
        }
        WriteFile(staging / ("package_source_" + platform), sources.dump());
        fs::remove_all(options.output);
        // A bare name such as "out" has an empty parent path; making it absolute first gives it a
        // real one.
        fs::create_directories(fs::absolute(options.output).parent_path());
        fs::rename(staging, options.output);
    } catch (...) {
        // Removes the half-built tree, then lets the caller see the original error.
        fs::remove_all(staging);
        throw;
    }
}

} // namespace Tools
