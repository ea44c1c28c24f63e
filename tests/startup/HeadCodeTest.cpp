/*
 * Checks which values of a served head code reach the static fields of GameConst. A head code is
 * JSON, encrypted with AES and sent as Base64; a test serves one at the general path, at the same
 * path with a mark added, or at both, and then steps OnCheckHeadCode to its end. Values that
 * cannot be fetched, decoded or verified leave the built-in ones in place. The key is static as
 * well, so TearDown puts the default back.
 */
#include "PatchFixture.h"
#include "foundation/crypto/AES.h"
#include "kits/CrashReportShell.h"
#include "sdk/agents/BugReportAgent.h"
#include "support/LogCapture.h"

#include <cstdlib>

namespace {

using LuaEngine::GameConst;

class HeadCodeTest : public PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        MakePackage(V(1), {{"a.q", "A1"}});
    }
    void TearDown() override {
        Game::SetHeadCodeKey(Game::DefaultHeadCodeKey);
        PatchFixture::TearDown();
    }

    // The head-code package of `json`: Base64 of a fixed IV followed by the cipher text that
    // `openssl enc` makes with `key`.
    std::string Encrypt(const std::string& json, const std::string& key = Game::DefaultHeadCodeKey) {
        static constexpr char hex[] = "0123456789abcdef";
        std::string keyHex;
        // openssl takes the key as hex digits, so "a" (0x61) becomes "61" and 16 characters become
        // 32. The loop variable is unsigned because a negative char would index outside `hex`.
        for (unsigned char c : key) {
            keyHex += hex[c >> 4];
            keyHex += hex[c & 15];
        }
        const auto plain = root / "plain.json";
        const auto cipher = root / "cipher.bin";
        Write(plain, json);
        const std::string command = "openssl enc -aes-128-cbc -K " + keyHex +
                                    " -iv 000102030405060708090a0b0c0d0e0f -in '" + plain.string() +
                                    "' -out '" + cipher.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<std::uint8_t> bytes;
        // These bytes, 0 to 15, must match the -iv argument above; a difference would garble the
        // first block of the decrypted text.
        for (int i = 0; i < 16; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(i));
        }
        const std::string body = Quern::AtomicFile::Read(cipher);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return BrixFramework::AES::ToBase64(bytes);
    }
    std::string General() const { return "/head_code_" + Platform(); }
    void Serve(const std::string& path, const std::string& bytes) {
        // The leading slash has to go: joining a directory with an absolute path drops the
        // directory, and the file would land outside the server's folder.
        Write(ServerDir() / path.substr(1), bytes);
    }

    void RunHeadCode(Game& game, const std::string& headMark = {}) {
        PrepareVersions(game);
        // A mark such as "hm" makes the step ask for the general path with "_hm" added first; with
        // an empty mark it asks for the general path.
        game.localPatchVersion.headMark = headMark;
        Engine::RoutineHandle step = game.StartRoutine(game.OnCheckHeadCode());
        // Transfers are waited for before the next frame is stepped. The limit of 400 rounds turns
        // a stuck step into a failed check instead of an endless test.
        for (int i = 0; i < 400 && !step.IsDone(); ++i) {
            Engine::WebRequest::WaitForTransfers(50);
            Engine::PlayerLoop::RunFrame();
        }
        EXPECT_TRUE(step.IsDone());
    }
};

} // namespace

TEST_F(HeadCodeTest, GeneralVariantSetsTheSwitches) {
    // One switch is the number 0 and the other the text "0", and both turn off.
    Serve(General(), Encrypt(R"j({"PatchEnable": 0, "IsPub": "0", "luaCode": "print(1)", "SPMark": "m2"})j"));
    Game& game = StartGame();
    RunHeadCode(game);
    EXPECT_FALSE(GameConst::HeadCodePatchEnable);
    EXPECT_FALSE(GameConst::IsPublishVersion);
    EXPECT_EQ(GameConst::LuaHeadCode, "print(1)");
    EXPECT_EQ(GameConst::PatchSPMark, "m2");
}

// A package that carries a publisher key applies a head code only with its signature: a changed or unsigned
// one is refused with one line and the built-in values stay.
TEST_F(HeadCodeTest, ASignedPackageRefusesATamperedOrUnsignedHeadCode) {
    const auto pem = SignedPackage();
    const std::string genuine = Encrypt(R"j({"PatchEnable": 0, "luaCode": "print(1)"})j");
    const std::string evil = Encrypt(R"j({"PatchEnable": 0, "luaCode": "os.execute('evil')"})j");
    Serve(General(), genuine);
    SignServed(pem, General());
    Game& game = StartGame();
    // The first round serves changed content beside the signature of the genuine one; the second
    // serves the genuine content with its signature file removed. Both carry PatchEnable 0, so a
    // switch that is still on proves that nothing was applied.
    for (const auto& [served, signature] :
         {std::pair{evil, "the signature does not verify"}, std::pair{genuine, "no signature"}}) {
        Serve(General(), served);
        if (served == genuine)
            std::filesystem::remove(ServerDir() / (General().substr(1) + ".sig"));
        // Created inside the loop, so the refusals counted below belong to this round alone.
        LogCapture log;
        RunHeadCode(game);
        EXPECT_TRUE(GameConst::HeadCodePatchEnable);
        EXPECT_EQ(GameConst::LuaHeadCode, "");
        int refusals = 0;
        for (const LogCapture::Entry& entry : log.Take())
            refusals += entry.message.find(std::string("refused: ") + signature) != std::string::npos;
        EXPECT_EQ(refusals, 1) << signature;
    }
    // The same content is accepted once it is signed again, which ties the refusals to the
    // signature and not to the content.
    SignServed(pem, General());
    RunHeadCode(game);
    EXPECT_FALSE(GameConst::HeadCodePatchEnable);
    EXPECT_EQ(GameConst::LuaHeadCode, "print(1)");
}

TEST_F(HeadCodeTest, OnlyTheTextZeroSwitchesOff) {
    // The JSON value false does not read as "0", so patching stays on.
    Serve(General(), Encrypt(R"j({"PatchEnable": false, "IsPub": 1})j"));
    Game& game = StartGame();
    RunHeadCode(game);
    EXPECT_TRUE(GameConst::HeadCodePatchEnable);
    EXPECT_TRUE(GameConst::IsPublishVersion);
    EXPECT_EQ(GameConst::LuaHeadCode, "");
}

TEST_F(HeadCodeTest, SpecialVariantIsTakenUnlessItComesFromANewerRevision) {
    for (int headVersion : {1, 2}) {
        SCOPED_TRACE(headVersion);
        // LuaHeadCode is static and keeps "special" from the first round, which would otherwise
        // still be there when the second is judged.
        GameConst::LuaHeadCode.clear();
        server->Clear();
        Serve(General() + "_hm", Encrypt(R"j({"HeadVersion": )j" + std::to_string(headVersion) +
                                         R"j(, "luaCode": "special"})j"));
        Serve(General(), Encrypt(R"j({"luaCode": "general"})j"));
        // The second round goes on with the game the first one started.
        Game& game = headVersion == 1 ? StartGame() : *dynamic_cast<Game*>(Quernkit::QkGame::Instance());
        RunHeadCode(game, "hm");
        EXPECT_EQ(GameConst::LuaHeadCode, headVersion == 1 ? "special" : "general");
        // A head version of 1 is taken and the general file is never asked for; 2 counts as newer,
        // so the step goes on to the general one.
        EXPECT_EQ(server->Hits(General()), headVersion == 1 ? 0 : 1);
    }
}

TEST_F(HeadCodeTest, FailedSpecialRequestEndsTheStepWithTheBuiltInValues) {
    Serve(General(), Encrypt(R"j({"PatchEnable": "0"})j"));
    // The special file cannot be fetched, which ends the step. The general one would have switched
    // patching off, so the zero hits and the unchanged switch both show it was not tried.
    server->Fault(General() + "_hm", "404");
    Game& game = StartGame();
    RunHeadCode(game, "hm");
    EXPECT_TRUE(GameConst::HeadCodePatchEnable);
    EXPECT_EQ(server->Hits(General()), 0);
}

TEST_F(HeadCodeTest, UndecodableBodiesKeepTheBuiltInValues) {
    Serve(General() + "_hm", "not base64 at all");
    // This body is proper Base64 but made with another key. Unlike a failed request, a special
    // body that arrives and cannot be decoded sends the step on to the general file, hence the one
    // hit.
    Serve(General(), Encrypt(R"j({"PatchEnable": "0"})j", "another-key-16ch"));
    Game& game = StartGame();
    RunHeadCode(game, "hm");
    EXPECT_TRUE(GameConst::HeadCodePatchEnable);
    EXPECT_EQ(server->Hits(General()), 1);
}

TEST_F(HeadCodeTest, TheKeyIsASetting) {
    // AES-128 takes a key of 16 bytes, so five characters are turned down at once and not at the
    // first decryption.
    EXPECT_THROW(Game::SetHeadCodeKey("short"), std::invalid_argument);
    Game::SetHeadCodeKey("another-key-16ch");
    Serve(General(), Encrypt(R"j({"luaCode": "with the configured key"})j", "another-key-16ch"));
    Game& game = StartGame();
    RunHeadCode(game);
    EXPECT_EQ(GameConst::LuaHeadCode, "with the configured key");
}

TEST_F(HeadCodeTest, UndecodableGeneralHeadCodeReachesTheCrashReporter) {
    Game& game = StartGame();
    // Called here by hand, before the platform changes to Android; RunHeadCode would prepare the
    // versions after the change.
    PrepareVersions(game);
    // The device from here on: Android with the crash-report SDK chosen by the scripts.
    Engine::Application::Configure(
        {.packagePath = package, .dataHome = root / "data", .platform = Engine::RuntimePlatform::Android});
    Kits::CrashReportShell crashSdk;
    crashSdk.Install();
    RillSDK::BugReportAgent::SetStrategy(1);
    Serve(General(), "not base64 at all");
    Engine::RoutineHandle step = game.StartRoutine(game.OnCheckHeadCode());
    for (int i = 0; i < 400 && !step.IsDone(); ++i) {
        Engine::WebRequest::WaitForTransfers(50);
        Engine::PlayerLoop::RunFrame();
    }
    ASSERT_TRUE(step.IsDone());
    ASSERT_EQ(crashSdk.Reports().size(), 1u);
    EXPECT_EQ(crashSdk.Reports()[0].name, "HeadCode_Error");
    // The report carries the full address of the head code that failed, the download address
    // followed by the path.
    EXPECT_EQ(crashSdk.Reports()[0].message, game.localPatchVersion.download + General());
    EXPECT_FALSE(crashSdk.Reports()[0].stackTrace.empty());
    EXPECT_TRUE(GameConst::HeadCodePatchEnable);
}
