#pragma once

#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/AtomicFile.h"
#include "foundation/QTool.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/patch/ContentSignature.h"
#include "foundation/patch/VersionFile.h"
#include "foundation/settings/GameConst.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/Game.h"
#include "support/FrameworkFixture.h"
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Files = std::map<std::string, std::string>;

// A box the game asked for, with the choice still to be made.
struct Box {
    std::string title;
    std::string content;
    std::function<void()> confirm;
    std::function<void()> deny;
};

// A started game root on a copy of the demo package, a patch server folder served on loopback and a
// recording stand-in for the start-up boxes. Every patch text reads as its own key.
class PatchFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        package = std::filesystem::temp_directory_path() /
                  ("saltmarch-patch-pkg-" + std::to_string(::getpid()) + "-" + std::to_string(counter));
        std::filesystem::remove_all(package);
        std::filesystem::copy(SALTMARCH_BINARY_DIR "/packages/demo", package,
                              std::filesystem::copy_options::recursive);
        Configure(false, package);
        server = std::make_unique<LoopbackHttpServer>(ServerDir());
        saved = Game::Settings;
    }
    // Each text of the patch table is its own key, so the boxes show which text they use.
    static void KeyTexts() {
        Game::patchTxtDict.clear();
        for (const char* key :
             {"newVersionTitle", "newVersion", "resSize", "retryPatchTitle", "retryPatch", "oldEngineTip",
              "oldEngine", "alphaVersionTip", "alphaVersion", "downloading", "loadingAsset", "noWifi"}) {
            Game::patchTxtDict[key] = key;
        }
    }
    void TearDown() override {
        server.reset();
        Game::Settings = saved;
        FrameworkFixture::TearDown();
        std::filesystem::remove_all(package);
    }

    static std::string Platform() {
        return Engine::AsciiCase::Lower(Quern::QResourceModule::GetBuildPlatformName());
    }
    static std::string Bundles() { return Quern::QResourceModule::BundlesPathRelative(); }
    std::filesystem::path ServerDir() const { return root / "server"; }
    std::filesystem::path PackageBundles() const {
        return Quern::QResourceModule::BundlesPathWithoutFileProtocol();
    }
    static std::filesystem::path Doc() {
        return Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    }

    struct Version {
        int rvn = 1;
        std::string version;
        int minEngineRvn = 0;
        int patchCompressed = 0;
        int baseRvn = 0;
        std::string headMark;
        std::string spMark;
    };
    static Version V(int rvn, std::string version = {}, int minEngineRvn = 0, int patchCompressed = 0,
                     int baseRvn = 0) {
        Version v;
        v.rvn = rvn;
        v.version = std::move(version);
        v.minEngineRvn = minEngineRvn;
        v.patchCompressed = patchCompressed;
        v.baseRvn = baseRvn;
        return v;
    }
    std::string VersionText(const Version& v) const {
        return "rvn\tversion\tdownload\tminEngineRvn\tpatchCompressed\tbaseRvn\theadMark\tspMark\n"
               "int\tstring\tstring\tint\tint\tint\tstring\tstring\n" +
               std::to_string(v.rvn) + "\t" + v.version + "\t" + server->Url() + "\t" +
               std::to_string(v.minEngineRvn) + "\t" + std::to_string(v.patchCompressed) + "\t" +
               std::to_string(v.baseRvn) + "\t" + v.headMark + "\t" + v.spMark + "\n";
    }
    static std::string PatchInfo(const Files& files) {
        std::string text;
        for (const auto& [path, bytes] : files) {
            text += path + "|" + Quern::QTool::MD5_bytes(bytes) + "|" + std::to_string(bytes.size()) + "|";
        }
        return text;
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        Quern::AtomicFile::Write(path, bytes);
    }
    // The package's content and version files.
    void MakePackage(const Version& v, const Files& files) {
        for (const auto& [path, bytes] : files) {
            Write(PackageBundles() / path, bytes);
        }
        Write(PackageBundles() / "patch_info", PatchInfo(files));
        Write(PackageBundles() / "patch_version", VersionText(v));
        Write(PackageBundles() / "package_version", "build-1");
    }
    // Makes a publisher key, gives the package its public half and returns the key file.
    std::filesystem::path SignedPackage() {
        const auto pem = root / "publisher.pem";
        const std::string command = "openssl genpkey -algorithm ed25519 -out '" + pem.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::string text = Quern::AtomicFile::Read(PackageBundles() / "patch_version");
        const size_t header = text.find('\n');
        const size_t definition = text.find('\n', header + 1);
        Write(PackageBundles() / "patch_version",
              text.substr(0, header) + "\tpublisherKey" + text.substr(header, definition - header) +
                  "\tstring" + text.substr(definition, text.size() - 1 - definition) + "\t" +
                  Quern::ContentSignature::PublicKeyHex(pem) + "\n");
        return pem;
    }
    // Signs a file the server answers (a path below the server folder, with its leading '/').
    void SignServed(const std::filesystem::path& pem, const std::string& path) {
        const std::string bytes = Quern::AtomicFile::Read(ServerDir() / path.substr(1));
        const auto signature = Quern::ContentSignature::Sign(
            pem, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        Write(ServerDir() / (path.substr(1) + ".sig"), std::string(signature.begin(), signature.end()));
    }

    // A server folder ("v2" or "b_0") with its files and list; `stored` replaces what is served as files.
    void Publish(const std::string& folder, const Files& files, const Files& stored = {}) {
        const auto dir = ServerDir() / folder / Bundles();
        for (const auto& [path, bytes] : stored.empty() ? files : stored) {
            Write(dir / path, bytes);
        }
        Write(dir / "patch_info", PatchInfo(files));
    }
    void PublishVersion(const Version& v) {
        Write(ServerDir() / ("patch_version_" + Platform()), VersionText(v));
    }
    std::string ListPath(const std::string& folder) const {
        return "/" + folder + "/" + Bundles() + "patch_info";
    }
    std::string FilePath(const std::string& folder, const std::string& path) const {
        return "/" + folder + "/" + Bundles() + path;
    }

    // Creates the game root and steps frames until its start sequence has run; the start sequence itself
    // runs offline, so each test drives the head code and patch steps.
    Game& StartGame() {
        Game::Offline = true;
        Game& game = Engine::GameObject::Create("Game").AddComponent<Game>();
        for (int i = 0; i < 20000 && !game.IsGameStarted(); ++i) {
            Engine::PlayerLoop::RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(game.IsGameStarted());
        Game::Offline = false;
        LuaEngine::GameConst::HeadCodePatchEnable = true;
        // The patch step starts from a client that has never patched.
        Engine::PlayerPrefs::DeleteKey(LuaEngine::GameConst::PatchIntegraty);
        KeyTexts();
        game.ConfirmBox = [this](const std::string& title, const std::string& content,
                                 std::function<void()> ok, std::function<void()> no) {
            boxes.push_back({title, content, ok, no});
        };
        game._patchUILoaded = true;
        return game;
    }
    // The version state that the before-init routine gives the patch step.
    void PrepareVersions(Game& game) {
        game.LoadPkgPatchVersion();
        const auto local = Doc() / "patch_version";
        game.localPatchVersion = std::filesystem::exists(local)
                                     ? Quern::VersionFile::Parse(Quern::AtomicFile::Read(local))
                                     : game.pkgPv;
        game._remoteVersionTxtUrl = game.GetRemotePatchUrl(LuaEngine::GameConst::PatchSerMark);
    }

    // Steps frames with the transfers settled until the step succeeds or asks a box other than the
    // download notice (which is confirmed); "success", the box's title, or "running".
    std::string RunPatch(Game& game, int maxFrames = 3000) {
        PrepareVersions(game);
        std::size_t seen = boxes.size();
        game.StartRoutine(game.OnProcessPatch());
        for (int i = 0; i < maxFrames; ++i) {
            if (game.PatchSuccess) {
                return "success";
            }
            if (boxes.size() > seen) {
                Box box = boxes[seen++];
                if (box.title != "newVersionTitle") {
                    return box.title;
                }
                box.confirm();
            }
            Engine::WebRequest::WaitForTransfers(50);
            Engine::PlayerLoop::RunFrame();
        }
        return "running";
    }

    static std::string DocText(const std::string& path) {
        const auto file = Doc() / path;
        return std::filesystem::exists(file) ? Quern::AtomicFile::Read(file) : std::string("<absent>");
    }
    // Every file under the test's folders, so that nothing lands outside the document bundle folder.
    std::vector<std::string> FilesOutsideDoc() const {
        std::vector<std::string> found;
        const auto doc = std::filesystem::weakly_canonical(Doc());
        for (const auto& base : {root, package}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
                const auto p = std::filesystem::weakly_canonical(entry.path());
                const auto rel = p.lexically_relative(doc);
                const bool inDoc = !rel.empty() && *rel.begin() != "..";
                if (entry.is_regular_file() && !inDoc &&
                    p.filename().string().find("escaped") != std::string::npos) {
                    found.push_back(p.string());
                }
            }
        }
        return found;
    }

    std::filesystem::path package;
    std::unique_ptr<LoopbackHttpServer> server;
    std::vector<Box> boxes;
    PatchSettings saved;
};
