/*
 * Checks the files the packer writes beside the bundles for patching: a table with the version
 * options, a list of content files with digest and size, and a marker for the package. The tests
 * run the packer on the demo content, for a folder or an Android package, and read the results
 * back with the program's own table, list and zip readers. The last one covers command lines the
 * packer must refuse.
 */
#include "PublishFixture.h"
#include "engine/assets/ZipArchive.h"
#include "foundation/QTool.h"
#include "foundation/tables/QTabFile.h"

#include <set>

namespace {

namespace fs = std::filesystem;

class PackVersionFilesTest : public PublishFixture {
protected:
    static fs::path Demo() { return fs::path(SALTMARCH_TEST_DIR) / ".." / "content" / "demo"; }
};

TEST_F(PackVersionFilesTest, VersionFileCarriesTheOptionsAndReadsBackByColumnName) {
    const fs::path out = root / "pkg";
    ASSERT_EQ(RunTool("saltmarch-pack", {Demo().string(), out.string(), "--revision", "7", "--download",
                                         "http://127.0.0.1:8080/pub", "--min-engine-revision", "3",
                                         "--sp-mark", "A", "--head-mark", "H"}),
              0);
    // Values are fetched by column name, so the order of the columns does not matter. The height
    // counts the one data row and not the header, and that row has index 1.
    auto table = QTabFile::LoadFromString(ReadAll(BundleDir(out) / "patch_version"));
    EXPECT_EQ(table->GetHeight(), 1);
    EXPECT_EQ(table->GetInteger(1, "rvn"), 7);
    EXPECT_EQ(table->GetInteger(1, "minEngineRvn"), 3);
    EXPECT_EQ(table->GetString(1, "download"), "http://127.0.0.1:8080/pub");
    EXPECT_EQ(table->GetString(1, "spMark"), "A");
    EXPECT_EQ(table->GetString(1, "headMark"), "H");
    // Columns for which no option was given are still readable, as empty text or 0.
    EXPECT_EQ(table->GetString(1, "version"), "");
    EXPECT_EQ(table->GetInteger(1, "patchCompressed"), 0);
    EXPECT_EQ(table->GetInteger(1, "baseRvn"), 0);

    // Without options: revision 0 and no patch server.
    ASSERT_EQ(RunTool("saltmarch-pack", {Demo().string(), (root / "plain").string()}), 0);
    auto plain = QTabFile::LoadFromString(ReadAll(BundleDir(root / "plain") / "patch_version"));
    EXPECT_EQ(plain->GetInteger(1, "rvn"), 0);
    EXPECT_EQ(plain->GetString(1, "download"), "");
}

TEST_F(PackVersionFilesTest, PatchListNamesEveryContentFileWithItsDigestAndSize) {
    const fs::path out = root / "pkg";
    ASSERT_EQ(RunTool("saltmarch-pack", {Demo().string(), out.string(), "--revision", "1"}), 0);
    const fs::path dir = BundleDir(out);
    // The list is flat: path, MD5 digest and size, then the next file's path. Two files give six
    // fields.
    const auto fields = Game::SplitPatchInfo(ReadAll(dir / "patch_info"));
    // With a remainder the loop below would read past the end in its last round, so the test stops
    // here.
    ASSERT_EQ(fields.size() % 3, 0u);
    std::set<std::string> listed;
    for (size_t i = 0; i < fields.size(); i += 3) {
        SCOPED_TRACE(fields[i]);
        listed.insert(fields[i]);
        EXPECT_EQ(fields[i + 1], Quern::QTool::MD5_File((dir / fields[i]).string()));
        // std::stoull throws on text that does not start with a number, which also fails the test.
        EXPECT_EQ(std::stoull(fields[i + 2]), fs::file_size(dir / fields[i]));
    }
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            // Paths relative to the bundle folder, with forward slashes, have the form the list
            // uses. The sets make the order of both sides irrelevant.
            files.insert(fs::relative(e.path(), dir).generic_string());
        }
    }
    // These three are on disk but not in the list. An erase count of 1 proves that each was
    // written, and takes it out before the comparison.
    for (const char* own : {"patch_version", "package_version", "patch_info"}) {
        EXPECT_EQ(files.erase(own), 1u) << own;
    }
    EXPECT_EQ(listed, files);
    EXPECT_TRUE(listed.contains("lua64/logic.luabundle.q"));
    EXPECT_TRUE(listed.contains("cur_files_info.txt"));
}

TEST_F(PackVersionFilesTest, SameContentPacksToTheSameBytesButANewPackageMarker) {
    const fs::path a = root / "a";
    const fs::path b = root / "b";
    ASSERT_EQ(RunTool("saltmarch-pack", {Demo().string(), a.string()}), 0);
    // Entry times in the archives would differ after two seconds.
    sleep(2);
    ASSERT_EQ(RunTool("saltmarch-pack", {Demo().string(), b.string()}), 0);
    // The list holds the digest and size of each content file, so equal lists stand for equal
    // content without comparing the files one by one.
    EXPECT_EQ(ReadAll(BundleDir(a) / "patch_info"), ReadAll(BundleDir(b) / "patch_info"));
    const std::string marker = ReadAll(BundleDir(a) / "package_version");
    EXPECT_FALSE(marker.empty());
    // The marker must differ between two runs even though the content is the same.
    EXPECT_NE(marker, ReadAll(BundleDir(b) / "package_version"));
}

TEST_F(PackVersionFilesTest, AndroidPackageCarriesTheVersionFiles) {
    const fs::path apk = root / "game.apk";
    ASSERT_EQ(RunTool("saltmarch-pack",
                      {Demo().string(), apk.string(), "--platform", "android", "--revision", "2"}),
              0);
    // An Android package is a zip archive, so the version files can be read from it without
    // unpacking.
    auto zip = Engine::ZipArchive::OpenFile(apk.string());
    ASSERT_NE(zip, nullptr);
    auto version = zip->Read("assets/bundles/android/patch_version");
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(QTabFile::LoadFromString(std::string(version->begin(), version->end()))->GetInteger(1, "rvn"),
              2);
    EXPECT_TRUE(zip->Contains("assets/bundles/android/patch_info"));
    EXPECT_TRUE(zip->Contains("assets/bundles/android/package_version"));
}

TEST_F(PackVersionFilesTest, BadOptionsAreRefused) {
    // In turn: not a number, a fraction, an empty value, an option without its value, and an
    // unknown option. Every case starts with the option's name, which labels a failure below.
    const std::vector<std::vector<std::string>> cases{{"--revision", "x"},
                                                      {"--revision", "1.5"},
                                                      {"--min-engine-revision", ""},
                                                      {"--revision"},
                                                      {"--bogus", "1"}};
    for (const auto& extra : cases) {
        std::vector<std::string> args{Demo().string(), (root / "out").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // Exit code 2 stands for a bad command line, and the output folder must not even have been
        // created.
        EXPECT_EQ(RunTool("saltmarch-pack", args), 2) << extra[0];
        EXPECT_FALSE(fs::exists(root / "out"));
    }
}

} // namespace
