/*
 * Drives the game's patch step end to end against a server on loopback, and checks what reaches
 * the document folder, what is recorded as patched and which requests were made. Each test
 * arranges the package, the server folder and any faults first, then starts the game root and
 * steps frames until the step succeeds or asks a box. Success means files, list, version and the
 * integrity preference are all stored; after a failure those records must look as they did before.
 * Hit counts on the server show which files the client decided to fetch. Game settings and modes
 * are static state shared by the tests, so the set-up and tear-down put them back.
 */
#include "PatchFixture.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/PendingWork.h"
#include "foundation/loaders/LoaderAsset.h"
#include "render/BrixShaderModule.h"
#include "support/LogCapture.h"

#include <archive.h>
#include <archive_entry.h>

namespace {

using LuaEngine::GameConst;

// A 7z archive holding `bytes` as the entry `name`.
std::string SevenZip(const std::string& name, const std::string& bytes) {
    // Twice the payload covers data that does not shrink, and the fixed 65536 bytes leave room for
    // the archive's own headers when the payload is tiny: for "C2" the buffer is 65540 bytes.
    std::vector<char> buffer(bytes.size() * 2 + 65536);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size belongs to the entry's header, so it is set before the header is written;
    // libarchive takes no more data for an entry than its declared size.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, bytes.data(), bytes.size());
    archive_entry_free(entry);
    // The 7z writer puts its closing headers out on close, so `used` is the full length only after
    // this call. Taking the string earlier would give a broken archive.
    archive_write_close(writer);
    archive_write_free(writer);
    return std::string(buffer.data(), used);
}

// The common scene: a package at revision 1 and a server at revision 2 whose files are in folder
// "v2". Tests change this scene before they start the game, mostly by writing the same files
// again.
class PatchDownloadTest : public PatchFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it copies the package and creates the server, whose
        // URL goes into every version file written below.
        PatchFixture::SetUp();
        GameConst::RemoteBaseMode = false;
        MakePackage(V(1), packageFiles);
        PublishVersion(V(2, "v2"));
        Publish("v2", serverFiles);
    }
    // Checks the marks a finished patch leaves: the integrity preference, the version file and the
    // stored list. Downloaded files may be present, since a failed run keeps what arrived; without
    // the marks the next run still patches.
    void ExpectNothingRecorded() {
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameConst::PatchIntegraty, 0), 0);
        // The start-up copies the package's version file; the server's is never stored.
        EXPECT_EQ(DocText("patch_version"), Quern::AtomicFile::Read(PackageBundles() / "patch_version"));
        EXPECT_EQ(DocText("patch_info"), "<absent>");
        // This looks just for files with "escaped" in their name, the name the bad-path lists use,
        // so new cases of that kind must keep the word in their paths.
        EXPECT_TRUE(FilesOutsideDoc().empty());
    }

    // Against the server's set, a.q differs, new/c.q is missing here, and ui/b.q and keep.pb are
    // equal. A plain patch therefore fetches a.q (2000 bytes) and new/c.q (2 bytes), 2002 bytes in
    // all.
    Files packageFiles{{"a.q", "A1"}, {"ui/b.q", "B1"}, {"keep.pb", "P1"}};
    Files serverFiles{
        {"a.q", std::string(2000, 'a')}, {"ui/b.q", "B1"}, {"new/c.q", "C2"}, {"keep.pb", "P1"}};
    const std::string shaders = "res/shaders/shaderbundle.q";
};

} // namespace

TEST_F(PatchDownloadTest, FreshInstallFetchesTheDifferenceAndStoresTheServerFilesLast) {
    serverFiles[shaders] = "S2";
    // SetUp has already published the map without the shader bundle, so changing the member alone
    // would not reach the server; list and files have to be written again.
    Publish("v2", serverFiles);
    Game& game = StartGame();
    Write(Doc() / "ui/b.q", "stale copy"); // the server wants the package's copy back
    Write(Doc() / "keep.pb", "stale");     // a protocol file is copied again from the package
    Write(Doc() / "old.q", "left over");   // named by no list
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_TRUE(game.hasPatchedFiles);
    // The shader bundle is among the fetched files in this test, which is why the shader module
    // must be told to reload.
    EXPECT_TRUE(game.BrixShaderModuleInstance()->NeedPatchReload);
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
    EXPECT_EQ(DocText("new/c.q"), "C2");
    EXPECT_EQ(DocText("ui/b.q"), "<absent>");
    EXPECT_EQ(DocText("old.q"), "<absent>");
    EXPECT_EQ(DocText("keep.pb"), "P1");
    // The document copies were stale, yet the server is not asked for them, because the package
    // already holds the bytes the list names. Right content with zero hits proves where it came
    // from.
    EXPECT_EQ(server->Hits(FilePath("v2", "keep.pb")), 0);
    EXPECT_EQ(server->Hits(FilePath("v2", "ui/b.q")), 0);
    EXPECT_EQ(DocText("patch_info"), PatchInfo(serverFiles));
    EXPECT_EQ(DocText("patch_version"),
              Quern::AtomicFile::Read(ServerDir() / ("patch_version_" + Platform())));
    EXPECT_EQ(game.localPatchVersion.rvn, 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameConst::PatchIntegraty), 1);
    // a.q is 2000 bytes, new/c.q and the shader bundle 2 bytes each: 2004. The files the package
    // can supply add nothing.
    EXPECT_FLOAT_EQ(game.toDownloadSize, 2004.0f);
    ASSERT_FALSE(boxes.empty());
    // The box text is built from table entries that read as their own keys, so "newVersion" and
    // "resSize" show which texts were used; 2004 bytes is 0.002M to three decimals.
    EXPECT_EQ(boxes[0].content, "newVersion\nresSize0.002M");
}

TEST_F(PatchDownloadTest, UpToDateClientAsksForNoList) {
    Game& game = StartGame();
    // RunPatch reads the local version from this file when it exists, and from the package
    // otherwise. With the server's own text here both sides are at revision 2, so neither a list
    // request nor a download notice may follow.
    Write(Doc() / "patch_version", VersionText(V(2, "v2")));
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_FALSE(game.hasPatchedFiles);
    EXPECT_EQ(server->Hits(ListPath("v2")), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PatchDownloadTest, IncrementalPatchTrustsTheStoredListAndFetchesOnlyTheChange) {
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    Files v3 = serverFiles;
    v3["a.q"] = "A3";
    PublishVersion(V(3, "v3"));
    // The v3 folder holds the whole set, so the missing request for new/c.q below is the client's
    // choice and not a file the server lacks.
    Publish("v3", v3);
    // RunPatch returns "success" as soon as it sees this flag set. Left over from the first patch,
    // it would end the second run before anything was fetched.
    game.PatchSuccess = false;
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(DocText("a.q"), "A3");
    EXPECT_EQ(server->Hits(FilePath("v3", "a.q")), 1);
    EXPECT_EQ(server->Hits(FilePath("v3", "new/c.q")), 0);
    EXPECT_EQ(game.localPatchVersion.rvn, 3);
}

TEST_F(PatchDownloadTest, RemoteBaseModeFetchesTheBaseSetAndPrefersTheRevisionFolder) {
    GameConst::RemoteBaseMode = true;
    // The last argument is the base revision; its files are served from folder "b_5".
    PublishVersion(V(2, "v2", 0, 0, 5));
    Publish("b_5", {{"a.q", std::string(3000, 'b')}, {"base/x.q", std::string(1000, 'x')}});
    Write(Doc() / "old.q", "kept in remote-base mode unless the base set is fetched");
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
    EXPECT_EQ(DocText("base/x.q"), std::string(1000, 'x'));
    EXPECT_EQ(server->Hits(FilePath("b_5", "a.q")), 0);
    // The v2 list gives a.q 2000 and new/c.q 2 bytes, the base list adds base/x.q with 1000: 3002.
    // The base set's a.q of 3000 bytes is overridden by the revision's and is neither requested
    // nor counted.
    EXPECT_FLOAT_EQ(game.toDownloadSize, 2000.0f + 2.0f + 1000.0f); // a.q counted once
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameConst::BaseDownloadedRvn, -1), 5);
    EXPECT_EQ(DocText("old.q"), "<absent>");

    // The base set is in place now: the next start with the same revision needs nothing.
    game.PatchSuccess = false;
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_FALSE(game.hasPatchedFiles);
    // The hit count runs on over both patches, so 1 means that only the first run asked for the
    // base list.
    EXPECT_EQ(server->Hits(ListPath("b_5")), 1);
}

// In compressed mode files are asked for under their path plus ".7z", while the list published by
// SetUp still gives digest and size of the unpacked bytes.
TEST_F(PatchDownloadTest, CompressedModeUnpacksBundleFilesAndChecksTheExtractedDigest) {
    PublishVersion(V(2, "v2", 0, 1));
    const auto dir = ServerDir() / "v2" / Bundles();
    // The entry names inside the archives differ from the listed paths, "build/out/a.q" for a.q
    // and "c.q" for new/c.q, so the target path has to come from the list.
    Write(dir / "a.q.7z", SevenZip("build/out/a.q", serverFiles["a.q"]));
    Write(dir / "new/c.q.7z", SevenZip("c.q", "C2"));
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
    EXPECT_EQ(DocText("new/c.q"), "C2");
    EXPECT_EQ(server->Hits(FilePath("v2", "a.q")), 0);
}

TEST_F(PatchDownloadTest, MoreFilesThanRunAtOnceAllArriveOnce) {
    Files many = serverFiles;
    for (int i = 0; i < 60; ++i) {
        // Letters repeat after 26 files but lengths do not: f0 and f26 are both 'a', with 100 and
        // 126 bytes. No two files are equal, so content stored under the wrong name is noticed.
        many["bulk/f" + std::to_string(i) + ".q"] = std::string(100 + i, static_cast<char>('a' + i % 26));
    }
    Publish("v2", many);
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    for (const auto& [path, bytes] : many) {
        if (path.starts_with("bulk/")) {
            EXPECT_EQ(DocText(path), bytes);
            EXPECT_EQ(server->Hits(FilePath("v2", path)), 1) << path;
        }
    }
    EXPECT_EQ(DocText("patch_info"), PatchInfo(many));
}

TEST_F(PatchDownloadTest, TooOldPackageOffersOnlyTheStore) {
    // The third argument is the minimum engine revision, set to 4 while the package is at revision
    // 1. The step must stop at its box before it asks for a list.
    PublishVersion(V(2, "v2", 4));
    Write(ServerDir() / ("package_source_" + Platform()), R"({"demo": "https://store.example/app", "n": 7})");
    Game& game = StartGame();
    EXPECT_EQ(RunPatch(game, 200), "oldEngineTip");
    EXPECT_EQ(game.pkgSrcDict.at("demo"), "https://store.example/app");
    EXPECT_EQ(game.pkgSrcDict.at("n"), "7");
    EXPECT_EQ(server->Hits(ListPath("v2")), 0);
    EXPECT_FALSE(game.PatchSuccess);
}

TEST_F(PatchDownloadTest, ServerBehindThePackageStopsAtTheAlphaBox) {
    // Overwrites the package of SetUp with revision 3, above the server's 2.
    MakePackage(V(3), packageFiles);
    Game& game = StartGame();
    EXPECT_EQ(RunPatch(game, 200), "alphaVersionTip");
    EXPECT_EQ(server->Hits(ListPath("v2")), 0);
    EXPECT_FALSE(game.PatchSuccess);
}

// A box that neither a window of the package nor a presenter can show ends start-up with exit 1 and one
// line, instead of leaving the step waiting for an answer.
TEST_F(PatchDownloadTest, ABoxNothingCanShowEndsTheRunWithOneLine) {
    // Revision 3 against the server's 2 makes the step ask for the alpha box, the one that cannot
    // be shown here.
    MakePackage(V(3), packageFiles);
    // The package's bundle index without the box's window.
    const std::string manifestPath = (PackageBundles() / "linux").string();
    // All entries are read into memory first, and the reader's scope ends before the writer opens
    // the same path, since the archive is replaced in place.
    std::vector<std::pair<std::string, std::string>> entries;
    {
        const auto zip = Engine::ZipArchive::OpenFile(manifestPath);
        ASSERT_NE(zip, nullptr);
        for (const std::string& name : zip->EntryNames()) {
            const auto bytes = zip->Read(name);
            ASSERT_TRUE(bytes);
            entries.emplace_back(name, std::string(bytes->begin(), bytes->end()));
        }
    }
    {
        Engine::ZipWriter zip(manifestPath);
        for (auto& [name, text] : entries) {
            if (name == Engine::AssetBundleManifest::kAssetName) {
                auto manifest = nlohmann::json::parse(text);
                // An erase count of 1 proves that the index did name this window. Were the name to
                // change, the test would stop here instead of running with the window still
                // present.
                ASSERT_EQ(manifest["bundles"].erase("ui/system/common/confirmbox.prefab.q"), 1u);
                text = manifest.dump();
            }
            zip.Add(name, text);
        }
        // A zip keeps its directory at the end of the file, so the archive has to be finished
        // before anything reads it.
        zip.Close();
    }
    Game& game = StartGame();
    Quern::LoaderAsset::PreLoadManifest(true);
    ASSERT_FALSE(Game::ShipsStartupWindow("System/Common/ConfirmBox"));
    // StartGame installed a recording presenter; clearing it takes away the second way to show a
    // box, the package's window being the first.
    game.ConfirmBox = nullptr;
    LogCapture log;
    PrepareVersions(game);
    // RunPatch waits for success or a recorded box, and neither comes here, so the step is started
    // by hand and frames run until the application quits or 3000 have passed.
    game.StartRoutine(game.OnProcessPatch());
    for (int i = 0; i < 3000 && !Engine::Application::IsQuitting(); ++i) {
        Engine::WebRequest::WaitForTransfers(50);
        Engine::PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_EQ(Engine::Application::ExitCode(), 1);
    std::vector<std::string> errors;
    for (const auto& e : log.Take()) {
        if (e.type == Engine::LogType::Error) {
            errors.push_back(e.message);
        }
    }
    // Comparing the whole vector demands exactly one error line, so a second report of the same
    // failure would fail the test too.
    EXPECT_EQ(errors,
              std::vector<std::string>{"start-up failed: the dialog \"alphaVersionTip\" cannot be shown: the "
                                       "package has no System/Common/ConfirmBox"});
}

TEST_F(PatchDownloadTest, TransientFileFaultsAreRetriedUpToSuccess) {
    Game::Settings.FileTimeout = 1;
    // The last argument is how many requests the fault spoils. Two errors and then the file make 3
    // hits for a.q; one stall, ended by the one-second time-out, makes 2 for new/c.q.
    server->Fault(FilePath("v2", "a.q"), "500", 2);
    server->Fault(FilePath("v2", "new/c.q"), "stalled", 1);
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(server->Hits(FilePath("v2", "a.q")), 3);
    EXPECT_EQ(server->Hits(FilePath("v2", "new/c.q")), 2);
    EXPECT_EQ(DocText("new/c.q"), "C2");
}

// One way for a patch to fail. It is declared before the test class because that class takes it as
// its parameter, so `arrange` can name only the base fixture and reaches the helpers through Self.
struct FaultCase {
    const char* name;
    std::function<void(PatchFixture&, LoopbackHttpServer&)> arrange;
};

// GoogleTest finds this function by its name and argument type when it prints a parameter;
// otherwise the case would show as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs every fault case on the common scene. The fixture's own helpers are protected and the cases
// are lambdas outside the class, so what they need is offered again here as public methods.
class PatchFaultTest : public PatchDownloadTest, public ::testing::WithParamInterface<FaultCase> {
public:
    // The fixture's helpers for the cases.
    std::string File(const std::string& path) const { return FilePath("v2", path); }
    std::string List() const { return ListPath("v2"); }
    std::string VersionPath() const { return "/patch_version_" + Platform(); }
    // Replaces only the list; the files that SetUp published stay as they are.
    void PublishList(const std::string& text) { Write(ServerDir() / "v2" / Bundles() / "patch_info", text); }
    void Compressed() { PublishVersion(V(2, "v2", 0, 1)); }
    void Serve(const std::string& path, const std::string& bytes) {
        Write(ServerDir() / "v2" / Bundles() / path, bytes);
    }
    // Writes the text as given, past the formatter for version rows, so that a case can serve one
    // no valid row would produce.
    void PublishVersionText(const std::string& text) {
        Write(ServerDir() / ("patch_version_" + Platform()), text);
    }
};

TEST_P(PatchFaultTest, EndsInTheRetryBoxWithNothingRecorded) {
    Game::Settings.FileTimeout = 1;
    // Runs after SetUp, so it spoils a server that would otherwise patch cleanly, and before the
    // game starts, so changed settings are in place from the beginning.
    GetParam().arrange(*this, *server);
    Game& game = StartGame();
    // RunPatch confirms the download notice by itself, so a fault in the version, the list or a
    // file ends at the same retry box.
    EXPECT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_FALSE(game.PatchSuccess);
    ExpectNothingRecorded();
}

namespace {

// The cast holds because `arrange` is called only from the parameterised test, with that test's
// own object.
PatchFaultTest& Self(PatchFixture& f) {
    return static_cast<PatchFaultTest&>(f);
}

} // namespace

// A fault given without a count lasts until the server is cleared, so it outlives the retries for
// a file. Each case name becomes part of a test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, PatchFaultTest,
    ::testing::Values(
        FaultCase{"VersionNotFound", [](auto& f, auto& s) { s.Fault(Self(f).VersionPath(), "404"); }},
        FaultCase{"VersionServerError", [](auto& f, auto& s) { s.Fault(Self(f).VersionPath(), "500"); }},
        FaultCase{"VersionReset", [](auto& f, auto& s) { s.Fault(Self(f).VersionPath(), "reset"); }},
        // Read as revision 0, these would pass for a server behind the package.
        FaultCase{"VersionGarbage", [](auto& f, auto&) { Self(f).PublishVersionText("<html>gateway</html>"); }},
        FaultCase{"VersionEmpty", [](auto& f, auto&) { Self(f).PublishVersionText(""); }},
        FaultCase{"VersionRevisionNoNumber",
                  [](auto& f, auto&) { Self(f).PublishVersionText("rvn\tversion\nint\tstring\nlatest\tv2\n"); }},
        FaultCase{"ListNotFound", [](auto& f, auto& s) { s.Fault(Self(f).List(), "404"); }},
        FaultCase{"ListTruncated", [](auto& f, auto& s) { s.Fault(Self(f).List(), "truncated"); }},
        FaultCase{"ListEmpty", [](auto& f, auto&) { Self(f).PublishList(""); }},
        FaultCase{"ListFieldCount", [](auto& f, auto&) { Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|"); }},
        // Bounds made small here; the list arrives, or its size is announced, past them.
        FaultCase{"ListLargerThanItsBound",
                  [](auto& f, auto&) {
                      // Each entry below is 39 bytes: 4 for the name with its bar, 32 for the
                      // digest, 3 for the size with its bars. Two make 78, past the bound of 64.
                      Game::Settings.MaxListBytes = 64;
                      Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|1|b.q|"
                                          "0cc175b9c0f1b6a831c399e269772661|1|");
                  }},
        FaultCase{"ListWithMoreFilesThanItsBound",
                  [](auto& f, auto&) {
                      Game::Settings.MaxListEntries = 1;
                      Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|1|b.q|"
                                          "0cc175b9c0f1b6a831c399e269772661|1|");
                  }},
        FaultCase{"ListSizeNoNumber",
                  [](auto& f, auto&) { Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|big|"); }},
        FaultCase{"ListSizeNoFileCanHave",
                  [](auto& f, auto&) { Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|3.4e38|"); }},
        FaultCase{"TraversalPath",
                  [](auto& f, auto&) {
                      // The first entry is well formed, so the check has to reach the second one,
                      // and one bad path must refuse the whole list.
                      Self(f).PublishList("a.q|0cc175b9c0f1b6a831c399e269772661|1|../../escaped.q|"
                                          "0cc175b9c0f1b6a831c399e269772661|1|");
                  }},
        FaultCase{"AbsolutePath",
                  [](auto& f, auto&) { Self(f).PublishList("/tmp/escaped.q|0cc175b9c0f1b6a831c399e269772661|1|"); }},
        FaultCase{"BackslashPath",
                  [](auto& f, auto&) { Self(f).PublishList("..\\escaped.q|0cc175b9c0f1b6a831c399e269772661|1|"); }},
        FaultCase{"FileNotFound", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "404"); }},
        FaultCase{"FileServerError", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "500"); }},
        FaultCase{"FileReset", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "reset"); }},
        FaultCase{"FileTruncated", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "truncated"); }},
        FaultCase{"FileStalled", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "stalled"); }},
        FaultCase{"WrongDigest", [](auto& f, auto& s) { s.Fault(Self(f).File("a.q"), "garbage"); }},
        // 16 MiB of zeros in a small archive, listed as 2000 bytes.
        FaultCase{"SevenZipBomb",
                  [](auto& f, auto&) {
                      Self(f).Compressed();
                      // The list still gives a.q as 2000 bytes, while the archive unpacks to
                      // 16777216. The small download gives no hint of that, so the limit has to
                      // hold while unpacking.
                      Self(f).Serve("a.q.7z", SevenZip("a.q", std::string(16 << 20, '\0')));
                      Self(f).Serve("new/c.q.7z", SevenZip("c.q", "C2"));
                  }},
        FaultCase{"BrokenSevenZip",
                  [](auto& f, auto&) {
                      Self(f).Compressed();
                      // This body starts with the 7z signature and breaks after it, while the next
                      // has no signature at all, so both a damaged archive and a file of another
                      // kind are met.
                      Self(f).Serve("a.q.7z", "7z\xBC\xAF\x27\x1C broken");
                      Self(f).Serve("new/c.q.7z", "not an archive");
                  }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(PatchDownloadTest, AFileThatKeepsFailingIsAskedSixTimesThenTheRetryStartsOver) {
    server->Fault(FilePath("v2", "a.q"), "404");
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_EQ(server->Hits(FilePath("v2", "a.q")), 6);
    EXPECT_EQ(DocText("new/c.q"), "C2"); // what arrived stays and is not fetched again
    // Clear drops the faults and the hit counts alike, so the zero expected for new/c.q below
    // covers the retry alone.
    server->Clear();
    // Confirming the retry box starts the step again, so no new RunPatch is needed; the loop only
    // confirms the next download notice, and the flag keeps it from being confirmed twice.
    boxes.back().confirm();
    for (int i = 0; i < 3000 && !game.PatchSuccess; ++i) {
        if (boxes.size() > 1 && boxes.back().title == "newVersionTitle" && !game._patchConfirmDownload) {
            boxes.back().confirm();
        }
        Engine::WebRequest::WaitForTransfers(50);
        Engine::PlayerLoop::RunFrame();
    }
    ASSERT_TRUE(game.PatchSuccess);
    EXPECT_EQ(server->Hits(FilePath("v2", "new/c.q")), 0);
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
}

TEST_F(PatchDownloadTest, InterruptedPatchRecordsNothingAndTheNextRunConverges) {
    server->Fault(FilePath("v2", "a.q"), "stalled");
    Game& game = StartGame();
    PrepareVersions(game);
    game.StartRoutine(game.OnProcessPatch());
    // Waits for the moment when one file has landed and the other hangs, the state an interruption
    // should leave on disk.
    for (int i = 0; i < 3000 && DocText("new/c.q") == "<absent>"; ++i) {
        if (!boxes.empty() && !game._patchConfirmDownload) {
            boxes.back().confirm();
        }
        Engine::WebRequest::WaitForTransfers(20);
        Engine::PlayerLoop::RunFrame();
    }
    ASSERT_EQ(DocText("new/c.q"), "C2");
    game.StopAllRoutines(); // the process ends here
    ExpectNothingRecorded();
    EXPECT_EQ(DocText("a.q"), "<absent>");

    server->Clear();
    // RunPatch prepares the versions from disk again, as a new process would. new/c.q already fits
    // the list and is not asked for, although no record says it was fetched.
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
    EXPECT_EQ(server->Hits(FilePath("v2", "new/c.q")), 0);
    EXPECT_EQ(DocText("patch_info"), PatchInfo(serverFiles));
}

TEST_F(PatchDownloadTest, ABodyLargerThanListedIsCutAtItsSizeAndCountsAsAFailedTry) {
    server->Fault(FilePath("v2", "a.q"), "huge");
    Game& game = StartGame();
    // The counter keeps running across transfers, so only the difference belongs to this patch.
    const std::uint64_t before = Engine::WebRequest::BodyBytesReceived();
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_EQ(server->Hits(FilePath("v2", "a.q")), 6);
    // Six tries of a 2000-byte file and the rest of the patch, never the gigabyte offered.
    EXPECT_LT(Engine::WebRequest::BodyBytesReceived() - before, 64u * 1024);
    ExpectNothingRecorded();
    EXPECT_NE(game.patchFailure.find("a.q: Body larger than"), std::string::npos) << game.patchFailure;
}

// A patch list is bounded by its size (a server offering a gigabyte is cut at the bound) and by its number
// of files, counted before the list is split.
TEST_F(PatchDownloadTest, ListsPastTheirBoundsAreRefusedWithTheReason) {
    // This is the same path that ListPath gives, since the list lies beside the bundle files.
    server->Fault(FilePath("v2", "patch_info"), "huge");
    Game& game = StartGame();
    const std::uint64_t before = Engine::WebRequest::BodyBytesReceived();
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    // The bound is 33554432 bytes, 32 MiB; the extra 64 KiB leaves room for the version file and
    // the last chunk received.
    EXPECT_LE(Engine::WebRequest::BodyBytesReceived() - before, Game::Settings.MaxListBytes + 64 * 1024);
    EXPECT_NE(game.patchFailure.find("Body larger than 33554432 bytes"), std::string::npos)
        << game.patchFailure;
    ExpectNothingRecorded();

    server->Clear();
    // The list served by SetUp has four entries, so a limit of 2 refuses it although its size is
    // harmless.
    Game::Settings.MaxListEntries = 2;
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_NE(game.patchFailure.find("more than 2 files"), std::string::npos) << game.patchFailure;
    ExpectNothingRecorded();
}

// A package that carries a publisher key trusts a list only with its signature: a list whose digest names a
// changed script, and a list without a signature, are refused with nothing recorded; the genuine one patches.
TEST_F(PatchDownloadTest, ASignedPackageRefusesATamperedOrUnsignedList) {
    // Rewrites the package's version file to carry the public key, so it must follow SetUp's
    // package and come before the game starts and reads it.
    const auto pem = SignedPackage();
    Publish("v2", serverFiles);
    SignServed(pem, ListPath("v2"));
    // The leading '/' is cut off because joining a path with an absolute one would drop the server
    // folder.
    const std::string genuine = Quern::AtomicFile::Read(ServerDir() / ListPath("v2").substr(1));
    Game& game = StartGame();

    Files tampered = serverFiles;
    tampered["a.q"] = "os.execute('evil')";
    // Publishing rewrites the list but not the ".sig" beside it, so the old signature now stands
    // against changed bytes.
    Publish("v2", tampered);
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_NE(game.patchFailure.find("the signature does not verify"), std::string::npos)
        << game.patchFailure;
    ExpectNothingRecorded();

    Publish("v2", serverFiles);
    // The list is genuine again here; only its signature is gone, which must be refused just as
    // firmly.
    std::filesystem::remove(ServerDir() / (ListPath("v2").substr(1) + ".sig"));
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_NE(game.patchFailure.find("no signature (HTTP/1.1 404 Not Found)"), std::string::npos)
        << game.patchFailure;
    ExpectNothingRecorded();

    SignServed(pem, ListPath("v2"));
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(DocText("a.q"), serverFiles["a.q"]);
    EXPECT_EQ(DocText("patch_info"), genuine);
}

TEST_F(PatchDownloadTest, AStalledTransferEndsByTheLowSpeedRuleWithoutAFileTimeOut) {
    // With no file time-out, only the low-speed rule can end the stalled transfer. The second
    // request is served, hence 2 hits.
    Game::Settings.FileTimeout = 0;
    Game::Settings.LowSpeedSeconds = 1;
    server->Fault(FilePath("v2", "new/c.q"), "stalled", 1);
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    EXPECT_EQ(server->Hits(FilePath("v2", "new/c.q")), 2);
    EXPECT_EQ(DocText("new/c.q"), "C2");
}

// With the file time-out at its default, a body that stops after its first bytes ends each try by the
// low-speed rule: the request layer reports the rule, not the time-out.
TEST_F(PatchDownloadTest, EveryStalledTryEndsByTheLowSpeedRuleAndTheFailureSaysSo) {
    // Guards the point of the test: with a short file time-out, that could end the tries first and
    // the reason checked below would differ.
    ASSERT_GE(Game::Settings.FileTimeout, 60);
    Game::Settings.LowSpeedSeconds = 1;
    server->Fault(FilePath("v2", "new/c.q"), "stalled");
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    EXPECT_EQ(server->Hits(FilePath("v2", "new/c.q")), 6);
    EXPECT_NE(game.patchFailure.find("new/c.q: Operation too slow. Less than 1024 bytes/sec transferred the "
                                     "last 1 seconds"),
              std::string::npos)
        << game.patchFailure;
    ExpectNothingRecorded();
}

// A list of 200,000 entries is split and checked on a worker while frames go on; its last entry is still
// checked.
TEST_F(PatchDownloadTest, ABigListIsCheckedOffTheFrameLoop) {
    constexpr int entries = 200000;
    std::string list;
    list.reserve(entries * 48);
    for (int i = 0; i < entries - 1; ++i) {
        list += "big/f" + std::to_string(i) + ".q|" + Quern::QTool::MD5_bytes("x") + "|1|";
    }
    // The bad size stands in the last entry, so it is found only if all 199999 before it were gone
    // through. The text is about 9.7 million bytes, below the 32 MiB bound.
    list += "big/last.q|" + Quern::QTool::MD5_bytes("x") + "|3.4e38|";
    Write(ServerDir() / "v2" / Bundles() / "patch_info", list);
    Game& game = StartGame();
    // The worker runs in real time, so this test uses a real clock and a deadline of two minutes
    // rather than a number of frames.
    Engine::PlayerLoop::SetClock(std::make_unique<Engine::WallClock>());
    PrepareVersions(game);
    game.StartRoutine(game.OnProcessPatch());
    int framesDuringChecks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (boxes.empty() && !game.PatchSuccess && std::chrono::steady_clock::now() < deadline) {
        // Counts the passes that find local work pending. Were the list checked inside one frame,
        // no pass would see it; at least two prove that frames went on meanwhile.
        framesDuringChecks += Engine::PendingWork::Count(Engine::PendingWork::Kind::Local) > 0 ? 1 : 0;
        Engine::WebRequest::WaitForTransfers(1);
        Engine::PlayerLoop::RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "retryPatchTitle");
    EXPECT_GE(framesDuringChecks, 2);
    EXPECT_NE(game.patchFailure.find("a size that is no file size: big/last.q"), std::string::npos)
        << game.patchFailure;
}

TEST_F(PatchDownloadTest, EachRetryWaitsLongerAndDenyingItExitsWithTheReason) {
    server->Fault(FilePath("v2", "a.q"), "404");
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "retryPatchTitle");
    const std::string version = "/patch_version_" + Platform();
    // Frames of 1/30 s from the confirm until the version file is asked again: 1 s, then 2 s.
    for (int wait : {30, 60}) {
        // Hits and boxes pile up over the rounds, so each round compares with the values noted
        // before its confirm.
        const int asked = server->Hits(version);
        const std::size_t seen = boxes.size();
        boxes.back().confirm();
        int frames = 0;
        for (; frames < 1000 && server->Hits(version) == asked; ++frames) {
            Engine::WebRequest::WaitForTransfers(20);
            Engine::PlayerLoop::RunFrame();
        }
        // One second is 30 frames and two seconds 60; the ten frames above that allow for the
        // steps between the end of the wait and the request.
        EXPECT_GE(frames, wait);
        EXPECT_LT(frames, wait + 10);
        // The fault is still in place, so this loop leads the retry through its download notice to
        // the next retry box, ready for the next round.
        for (int i = 0; i < 3000 && (boxes.size() == seen || boxes.back().title != "retryPatchTitle"); ++i) {
            if (boxes.size() > seen && boxes.back().title == "newVersionTitle" &&
                !game._patchConfirmDownload) {
                boxes.back().confirm();
            }
            Engine::WebRequest::WaitForTransfers(20);
            Engine::PlayerLoop::RunFrame();
        }
        ASSERT_EQ(boxes.back().title, "retryPatchTitle");
    }
    EXPECT_EQ(game.patchRetries, 2);
    boxes.back().deny();
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_EQ(Engine::Application::ExitCode(), 1);
    EXPECT_NE(game.patchFailure.find("a.q: HTTP/1.1 404 Not Found"), std::string::npos) << game.patchFailure;
}

TEST_F(PatchDownloadTest, LeftoversOfInterruptedWritesOfEarlierRunsAreRemoved) {
    Game& game = StartGame();
    // These have a number after ".tmp", with or without a further suffix, beside listed files.
    // "notes.tmp" has none, so it is not taken for a leftover and must survive.
    const std::vector<std::string> leftovers{"a.q.tmp4242", "ui/b.q.tmp77.3.part", "new/c.q.tmp9.12.x"};
    for (const auto& name : leftovers) {
        Write(Doc() / name, "left over");
    }
    Write(Doc() / "notes.tmp", "no temporary");
    ASSERT_EQ(RunPatch(game), "success");
    for (const auto& name : leftovers) {
        EXPECT_EQ(DocText(name), "<absent>") << name;
    }
    EXPECT_EQ(DocText("notes.tmp"), "no temporary");
}

TEST_F(PatchDownloadTest, TheOutcomeIsOnDiskAsSoonAsThePatchLands) {
    Game& game = StartGame();
    ASSERT_EQ(RunPatch(game), "success");
    // The store's files as a kill at this point leaves them.
    const auto store = std::filesystem::path(Engine::Application::PersistentDataPath()) / "prefs.sqlite";
    const auto killed = root / "killed";
    std::filesystem::create_directories(killed);
    // SQLite may hold committed changes in the "-wal" file alone, so copying just the database
    // could miss them. The file need not exist, hence the check.
    for (const char* suffix : {"", "-wal"}) {
        const auto file = std::filesystem::path(store.string() + suffix);
        if (std::filesystem::exists(file)) {
            std::filesystem::copy_file(file, killed / ("prefs.sqlite" + std::string(suffix)));
        }
    }
    // Opening the copy makes the value come from what was on disk, not from the running store's
    // memory.
    Engine::PlayerPrefs::Open(killed / "prefs.sqlite");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameConst::PatchIntegraty, 0), 1);
}
