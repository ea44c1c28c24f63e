/*
 * Packs two small revisions of a content folder, publishes them with the real tools and checks the
 * resulting tree against the packages. The fixture makes both packages before a test body starts;
 * a test then runs the publisher, which writes below `tree`, and reads the result back, extracting
 * or decrypting it where needed. Expected digests come from the packages' own patch_info lists, so
 * the checks follow the packer's output and hold no fixed digests. The tools run as child
 * processes, and their exit codes are part of what is tested.
 */
#include "PublishFixture.h"
#include "foundation/QTool.h"
#include "foundation/crypto/AES.h"
#include "foundation/patch/ContentSignature.h"
#include "foundation/patch/VersionFile.h"
#include "foundation/tables/QTabFile.h"
#include "startup/Game.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace {

namespace fs = std::filesystem;

// The client's built-in key, which the publisher uses unless told otherwise.
const std::string_view kDefaultKey = Game::DefaultHeadCodeKey;

// Paths are relative to `dir` and use forward slashes, so a result can be compared with literals
// such as "text/new.txt.q". Folders themselves are left out, which means an empty folder does not
// show in a comparison.
std::set<std::string> FilesBelow(const fs::path& dir) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            files.insert(fs::relative(e.path(), dir).generic_string());
        }
    }
    return files;
}

// The entries of a 7z archive: name to bytes.
std::map<std::string, std::string> Extract(const fs::path& path) {
    // The deleter frees the reader on both ways out of the function, and archive_read_free also
    // closes the file.
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_7zip(a.get());
    std::map<std::string, std::string> entries;
    // An archive that cannot be opened gives an empty map, the same as an archive without entries.
    if (archive_read_open_filename(a.get(), path.c_str(), 4096) != ARCHIVE_OK) {
        return entries;
    }
    archive_entry* entry = nullptr;
    // The loop stops at the end of the archive or at the first header status other than
    // ARCHIVE_OK; entries read before that are kept.
    while (archive_read_next_header(a.get(), &entry) == ARCHIVE_OK) {
        std::string bytes;
        char buffer[4096];
        la_ssize_t n = 0;
        // The read returns 0 at the end of an entry and a negative number on an error, and both
        // end the loop. An entry of 10000 bytes arrives as 4096, 4096 and 1808.
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        }
        entries[archive_entry_pathname(entry)] = std::move(bytes);
    }
    return entries;
}

// The characters of `key` are used directly as the key bytes, so a text of 16 characters is a
// 16-byte key. The span only points into the caller's text, which must outlive the call.
std::string Decrypt(const std::string& text, std::string_view key) {
    return BrixFramework::AES::AESDecryptStringFromBase64(
        text, std::span(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
}

// Revision 1 with a head mark, and revision 2 with one script and one asset changed and an asset added.
class PublishTest : public PublishFixture {
protected:
    // The base set-up has to run first because it creates `root`, below which everything here is
    // written. A failed ASSERT in this method keeps the test body from running.
    void SetUp() override {
        PublishFixture::SetUp();
        oldPkg = root / "old";
        newPkg = root / "new";
        tree = root / "tree";
        const fs::path v1 = root / "src1";
        WriteText(v1 / "lua" / "Main.lua", "function OnLuaInit() end\n");
        WriteText(v1 / "lua" / "Logic" / "Game.lua", "Game = {}\n");
        WriteText(v1 / "assets" / "text" / "hello.txt", "hello");
        WriteText(v1 / "assets" / "text" / "note.txt", "first");
        const fs::path v2 = root / "src2";
        // Revision 2 starts as a full copy, so the files written below are its only differences.
        // Main.lua and hello.txt stay equal in both, which lets the tests check that unchanged
        // content is left out of the revision folder.
        fs::copy(v1, v2, fs::copy_options::recursive);
        WriteText(v2 / "lua" / "Logic" / "Game.lua", "Game = { version = 2 }\n");
        WriteText(v2 / "assets" / "text" / "note.txt", "second");
        WriteText(v2 / "assets" / "text" / "new.txt", "added");
        // Only the old package gets a head mark, and the variant head_code_linux_H in the
        // published tree comes from it. The two download addresses differ so that a test can tell
        // whose address was published.
        ASSERT_EQ(RunTool("saltmarch-pack", {v1.string(), oldPkg.string(), "--revision", "1", "--download",
                                             "http://127.0.0.1:1/old", "--head-mark", "H"}),
                  0);
        ASSERT_EQ(RunTool("saltmarch-pack", {v2.string(), newPkg.string(), "--revision", "2", "--download",
                                             "http://127.0.0.1:1/new"}),
                  0);
    }

    // The three paths come first and the options after them. The result is the tool's exit code: 0
    // for a published tree, 1 for refused input, 2 for an option value that cannot be read.
    int Publish(std::vector<std::string> options = {}) const {
        std::vector<std::string> args{oldPkg.string(), newPkg.string(), tree.string()};
        args.insert(args.end(), options.begin(), options.end());
        return RunTool("saltmarch-publish", args);
    }

    // Path to digest of a package's list.
    static std::map<std::string, std::string> Digests(const fs::path& package) {
        // The list splits into a flat row of fields, three for each file: the path, its digest and
        // a third one that is not needed here. Six fields therefore give two entries, taken at i =
        // 0 and i = 3.
        const auto fields = Game::SplitPatchInfo(ReadAll(BundleDir(package) / "patch_info"));
        std::map<std::string, std::string> digests;
        for (size_t i = 0; i < fields.size(); i += 3) {
            digests[fields[i]] = fields[i + 1];
        }
        return digests;
    }

    // Paths of the new list whose digest differs from the old list's, or that the old list lacks.
    std::set<std::string> ChangedPaths() const {
        // This is a copy that can be changed, because the lookup with [] inserts an empty digest
        // for a path the old list lacks. An empty text differs from the listed digest, so an added
        // file counts as changed. A path found only in the old list is not reported.
        auto before = Digests(oldPkg);
        std::set<std::string> changed;
        for (const auto& [path, digest] : Digests(newPkg)) {
            if (before[path] != digest) {
                changed.insert(path);
            }
        }
        return changed;
    }

    fs::path oldPkg, newPkg, tree;
};

TEST_F(PublishTest, TreeHoldsTheRemoteVersionTheListsAndOnlyTheChangedFiles) {
    ASSERT_EQ(Publish(), 0);
    const std::set<std::string> changed = ChangedPaths();
    // The edited note.txt and the added new.txt give the two text entries, and the edited
    // Logic/Game.lua gives the logic bundle. The bundle with Main.lua and the entry for hello.txt
    // are absent because their sources are equal in both revisions.
    EXPECT_EQ(changed, (std::set<std::string>{"cur_files_info.txt", "linux", "lua64/logic.luabundle.q",
                                              "text/new.txt.q", "text/note.txt.q"}));

    auto remote = QTabFile::LoadFromString(ReadAll(tree / "patch_version_linux"));
    // The revision and the address are the new package's, while baseRvn is the revision of the old
    // one. Without --version-folder the version is "r" plus the new revision, so 2 gives "r2",
    // which is also the folder's name below the tree.
    EXPECT_EQ(remote->GetInteger(1, "rvn"), 2);
    EXPECT_EQ(remote->GetString(1, "download"), "http://127.0.0.1:1/new");
    EXPECT_EQ(remote->GetString(1, "version"), "r2");
    EXPECT_EQ(remote->GetInteger(1, "patchCompressed"), 0);
    EXPECT_EQ(remote->GetInteger(1, "baseRvn"), 1);

    // The revision folder: the new package's whole list, and the changed files with the listed bytes.
    const fs::path revision = tree / "r2" / "bundles" / "linux";
    EXPECT_EQ(ReadAll(revision / "patch_info"), ReadAll(BundleDir(newPkg) / "patch_info"));
    std::set<std::string> expected = changed;
    // The list does not name itself, so it is added by hand. The comparison of whole sets then
    // also catches an extra file in the folder.
    expected.insert("patch_info");
    EXPECT_EQ(FilesBelow(revision), expected);
    const auto digests = Digests(newPkg);
    for (const std::string& path : changed) {
        // The listed digest is the MD5 of the file as it lies in the uncompressed tree. The lookup
        // with at() cannot throw here, since `changed` was built from the same list.
        EXPECT_EQ(Quern::QTool::MD5_File((revision / path).string()), digests.at(path)) << path;
    }

    // The base set: the old package's whole content.
    const fs::path base = tree / "b_1" / "bundles" / "linux";
    // The folder name carries the old revision, so 1 gives "b_1". The loop below checks each
    // listed file, but an unlisted extra file in this folder would go unnoticed.
    EXPECT_EQ(ReadAll(base / "patch_info"), ReadAll(BundleDir(oldPkg) / "patch_info"));
    for (const auto& [path, digest] : Digests(oldPkg)) {
        EXPECT_EQ(Quern::QTool::MD5_File((base / path).string()), digest) << path;
    }

    EXPECT_TRUE(fs::exists(tree / "head_code_linux"));
    EXPECT_TRUE(fs::exists(tree / "head_code_linux_H"));
    // Without a --store option the file is still written, as an empty JSON object.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(tree / "package_source_linux")), nlohmann::json::object());
}

// With a signing key every list and head code gets a signature that verifies under the key a package packed
// with it carries; without one, nothing is signed.
TEST_F(PublishTest, SigningKeySignsEveryListAndHeadCode) {
    const fs::path pem = root / "publisher.pem";
    // The key is new on each run, so the test needs the openssl program, and the expected public
    // key has to be read back instead of written down.
    ASSERT_EQ(std::system(("openssl genpkey -algorithm ed25519 -out '" + pem.string() + "'").c_str()), 0);
    // This third package only shows which public key the packer embeds. It is not published; the
    // publisher below works on the two packages from the set-up, which were packed without a key.
    ASSERT_EQ(RunTool("saltmarch-pack", {(root / "src1").string(), (root / "signed").string(), "--revision",
                                         "1", "--publisher-key", pem.string()}),
              0);
    const std::string key =
        Quern::VersionFile::Parse(ReadAll(BundleDir(root / "signed") / "patch_version")).publisherKey;
    EXPECT_EQ(key, Quern::ContentSignature::PublicKeyHex(pem));
    ASSERT_EQ(Publish({"--signing-key", pem.string()}), 0);
    for (const fs::path& file :
         {tree / "r2" / "bundles" / "linux" / "patch_info", tree / "b_1" / "bundles" / "linux" / "patch_info",
          tree / "head_code_linux", tree / "head_code_linux_H"}) {
        const std::string bytes = ReadAll(file);
        const std::string signature = ReadAll(file.string() + ".sig");
        // The span refers to the text passed in. The temporary `bytes + " "` below lives until the
        // end of its full expression, so it is still there while Verify reads it.
        const auto view = [](const std::string& text) {
            return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        };
        EXPECT_TRUE(Quern::ContentSignature::Verify(key, view(bytes), view(signature))) << file;
        // One added blank has to break the signature; otherwise a Verify that accepts everything
        // would pass the check above.
        EXPECT_FALSE(Quern::ContentSignature::Verify(key, view(bytes + " "), view(signature))) << file;
    }
    // This publishes into the same tree, now without a key. The signature left by the previous run
    // has to disappear, since it would otherwise lie beside a head code it was not made for.
    ASSERT_EQ(Publish(), 0);
    EXPECT_FALSE(fs::exists(tree / "head_code_linux.sig"));
    // A Lua script is no PEM key, and the packer answers with exit code 2.
    EXPECT_EQ(RunTool("saltmarch-pack", {(root / "src1").string(), (root / "bad").string(), "--publisher-key",
                                         (root / "src1" / "lua" / "Main.lua").string()}),
              2);
}

TEST_F(PublishTest, CompressedBundlesExtractToTheListedBytes) {
    // A version folder may have several levels: "v/two" takes the place of "r2" both in the
    // version file and as the path below the tree.
    ASSERT_EQ(Publish({"--compress", "--version-folder", "v/two"}), 0);
    auto remote = QTabFile::LoadFromString(ReadAll(tree / "patch_version_linux"));
    EXPECT_EQ(remote->GetInteger(1, "patchCompressed"), 1);
    EXPECT_EQ(remote->GetString(1, "version"), "v/two");
    const fs::path revision = tree / "v" / "two" / "bundles" / "linux";
    for (const std::string& path : ChangedPaths()) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadAll(BundleDir(newPkg) / path);
        // Of the changed files only those ending in .q are compressed. The others,
        // cur_files_info.txt and linux, are published as they are.
        if (!path.ends_with(".q")) {
            EXPECT_EQ(ReadAll(revision / path), bytes);
            continue;
        }
        // The archive replaces the plain file. For "text/note.txt.q" the tree holds
        // "text/note.txt.q.7z", whose single entry is named "note.txt.q", without the folder.
        EXPECT_FALSE(fs::exists(revision / path));
        const auto entries = Extract(revision / (path + ".7z"));
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(entries, (std::map<std::string, std::string>{{name, bytes}}));
    }
    // The base set is compressed as well. It is checked with hello.txt, which is unchanged and so
    // has no archive in the revision folder.
    EXPECT_EQ(Extract(tree / "b_1" / "bundles" / "linux" / "text/hello.txt.q.7z").begin()->second,
              ReadAll(BundleDir(oldPkg) / "text/hello.txt.q"));
}

TEST_F(PublishTest, HeadCodeDecryptsToTheGivenFieldsAndMarksNameTheVersionFile) {
    ASSERT_EQ(Publish({"--patch-enable", "0", "--is-pub", "1", "--lua-code", "cfg = 1", "--sp-mark", "B",
                       "--ser-mark", "s", "--postfix", "p", "--store", "c=https://store/c", "--store",
                       "c_B=market://c"}),
              0);
    // JSON types count in this comparison: HeadVersion is a number, while PatchEnable and IsPub
    // are texts. HeadVersion is 1 because no --head-version is given.
    const auto expected = nlohmann::json{
        {"HeadVersion", 1}, {"PatchEnable", "0"}, {"IsPub", "1"}, {"luaCode", "cfg = 1"}, {"SPMark", "B"}};
    // The general variant under the package's (empty) special mark, and the variant of the head mark.
    for (const char* name : {"head_code_linux", "head_code_linux_H"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nlohmann::json::parse(Decrypt(ReadAll(tree / name), kDefaultKey)), expected);
    }
    // The head code's special mark takes part in the version file's name.
    EXPECT_TRUE(fs::exists(tree / "patch_version_linux_B_s.p"));
    // Mark B, mark s and postfix p turn the name into patch_version_linux_B_s.p, and the name
    // without marks must not be written beside it.
    EXPECT_FALSE(fs::exists(tree / "patch_version_linux"));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(tree / "package_source_linux")),
              (nlohmann::json{{"c", "https://store/c"}, {"c_B", "market://c"}}));
}

TEST_F(PublishTest, ConfiguredKeyAndHeadVersion) {
    ASSERT_EQ(Publish({"--key", "0123456789abcdef", "--head-version", "5"}), 0);
    const std::string text = ReadAll(tree / "head_code_linux");
    const std::string plain = Decrypt(text, "0123456789abcdef");
    const auto head = nlohmann::json::parse(plain);
    // The fields without an option show their defaults, "1" for both switches and an empty
    // luaCode. SPMark is missing altogether when no --sp-mark is given.
    EXPECT_EQ(head,
              (nlohmann::json{{"HeadVersion", 5}, {"PatchEnable", "1"}, {"IsPub", "1"}, {"luaCode", ""}}));
    // The built-in key does not open it (a wrong key mostly fails on the padding).
    std::string wrong;
    // A padding error leaves `wrong` empty, and a decryption that passes the padding check by
    // chance gives garbage. Both differ from the plain text, so the test does not depend on which
    // of them happens.
    try {
        wrong = Decrypt(text, kDefaultKey);
    } catch (const std::exception&) {
    }
    EXPECT_NE(wrong, plain);
}

TEST_F(PublishTest, AndroidPackagesPublishUnderTheirPlatform) {
    const fs::path oldApk = root / "old.apk";
    const fs::path newApk = root / "new.apk";
    // The source folders of the set-up are packed again for the other platform. The revisions jump
    // from 1 to 3, so the folder has to be named r3 after the new revision and not by counting on
    // from the old one.
    ASSERT_EQ(RunTool("saltmarch-pack", {(root / "src1").string(), oldApk.string(), "--platform", "android",
                                         "--revision", "1", "--download", "http://127.0.0.1:1/apk"}),
              0);
    ASSERT_EQ(RunTool("saltmarch-pack", {(root / "src2").string(), newApk.string(), "--platform", "android",
                                         "--revision", "3"}),
              0);
    ASSERT_EQ(RunTool("saltmarch-publish", {oldApk.string(), newApk.string(), tree.string()}), 0);
    auto remote = QTabFile::LoadFromString(ReadAll(tree / "patch_version_android"));
    EXPECT_EQ(remote->GetInteger(1, "rvn"), 3);
    // The new package names no patch server: the old one's address stays.
    EXPECT_EQ(remote->GetString(1, "download"), "http://127.0.0.1:1/apk");
    const fs::path revision = tree / "r3" / "bundles" / "android";
    EXPECT_TRUE(fs::exists(revision / "patch_info"));
    EXPECT_TRUE(fs::exists(revision / "lua64" / "logic.luabundle.q"));
    // Main.lua is equal in both sources, so its bundle does not belong in the revision folder.
    EXPECT_FALSE(fs::exists(revision / "lua64" / "lua.luabundle.q"));
    EXPECT_TRUE(fs::exists(tree / "b_1" / "bundles" / "android" / "android"));
    EXPECT_TRUE(fs::exists(tree / "head_code_android"));
    // Packages of two platforms do not make one tree.
    EXPECT_EQ(RunTool("saltmarch-publish", {oldApk.string(), newPkg.string(), (root / "mixed").string()}), 1);
}

TEST_F(PublishTest, RefusesBadInputWithoutWritingATree) {
    // This file stands for an earlier tree. After each refused run it must be the only file there,
    // which shows that the publisher neither removed nor added anything; the cases share the
    // folder and rely on this.
    WriteText(tree / "kept", "x");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    // The first case swaps the packages, so revision 2 is given as the old one and 1 as the new
    // one. In the last, "../x" would lead out of the tree.
    const std::vector<Case> cases{
        {"older new package", {newPkg.string(), oldPkg.string(), tree.string()}},
        {"no package", {(root / "none").string(), newPkg.string(), tree.string()}},
        {"short key", {oldPkg.string(), newPkg.string(), tree.string(), "--key", "short"}},
        {"folder in a mark", {oldPkg.string(), newPkg.string(), tree.string(), "--ser-mark", "a/b"}},
        {"climbing version folder",
         {oldPkg.string(), newPkg.string(), tree.string(), "--version-folder", "../x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTool("saltmarch-publish", c.args), 1) << c.what;
        EXPECT_EQ(FilesBelow(tree), std::set<std::string>{"kept"}) << c.what;
        // A refusal must not leave the staging folder beside the tree either.
        EXPECT_FALSE(fs::exists(tree.string() + ".staging")) << c.what;
    }
    // A head version that is not a number is an error in the command line, with exit code 2
    // instead of the 1 for refused input.
    EXPECT_EQ(RunTool("saltmarch-publish",
                      {oldPkg.string(), newPkg.string(), tree.string(), "--head-version", "x"}),
              2);
}

} // namespace
