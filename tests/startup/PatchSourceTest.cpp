/*
 * Checks where patch data comes from: the addresses built for the version file, the intranet
 * server and the store, and the ways scripts and login clicks reach them. Each test starts from a
 * package at revision 1 and puts its files in the document folder or the server's folder before
 * asking. Tests that wait on requests pump frames through Settle, then read the result. The
 * GameConst fields are process-wide and calls change them, so the order of steps within a test
 * matters.
 */
#include "PatchFixture.h"
#include "engine/script/LuaState.h"
#include "scripthost/LuaModule.h"
#include "startup/BackDoor.h"

namespace {

using LuaEngine::GameConst;

class PatchSourceTest : public PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        MakePackage(V(1), {{"a.q", "A1"}});
    }
    // Tests `done` before each frame, so a condition that already holds costs no frame. Running
    // out of frames is not reported here; the caller's next expectation has to catch it. A
    // predicate that is always false runs exactly `frames` frames.
    void Settle(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) {
            Engine::WebRequest::WaitForTransfers(50);
            Engine::PlayerLoop::RunFrame();
        }
    }
};

} // namespace

TEST_F(PatchSourceTest, VersionFileAddressCarriesTheMarksAndThePostfix) {
    Game& game = StartGame();
    game.localPatchVersion.download = "http://patch.example";
    const std::string base = "http://patch.example/patch_version_" + Platform();
    struct Case {
        std::string spMark, serMark, postfix, suffix;
    };
    // An empty part drops its separator too: marks join with an underscore and the postfix with a
    // dot, so A, s and p give _A_s.p, while p alone gives .p.
    for (const auto& c : std::vector<Case>{{"", "", "", ""},
                                           {"A", "", "", "_A"},
                                           {"A", "s", "p", "_A_s.p"},
                                           {"", "s", "", "_s"},
                                           {"", "", "p", ".p"}}) {
        // One game serves all rows, so the address has to be built from these values at each call,
        // not kept from the start.
        GameConst::PatchSPMark = c.spMark;
        GameConst::PatchPostfix = c.postfix;
        EXPECT_EQ(game.GetRemotePatchUrl(c.serMark), base + c.suffix);
    }
}

TEST_F(PatchSourceTest, MarkerFileSetsThePostfixOrForcesTheIntranetServer) {
    Game& game = StartGame();
    EXPECT_EQ(game.getPostfix(), "");
    Write(Doc() / Game::POSTFIX_FILE, "p1");
    EXPECT_EQ(game.getPostfix(), "p1");
    // The keyword counts only as the whole content. With a newline after it, the text is an
    // ordinary postfix and comes back unchanged.
    Write(Doc() / Game::POSTFIX_FILE, Game::Settings.IntranetKeyword + "\n");
    EXPECT_EQ(game.getPostfix(), Game::Settings.IntranetKeyword + "\n");
    EXPECT_FALSE(GameConst::ForceIntranet);
    // The exact keyword yields no postfix and sets ForceIntranet as a side effect, which is why
    // the flag is checked for false before this write.
    Write(Doc() / Game::POSTFIX_FILE, Game::Settings.IntranetKeyword);
    EXPECT_EQ(game.getPostfix(), "");
    EXPECT_TRUE(GameConst::ForceIntranet);
    // An intranet server from another platform's row falls back to the Android folder of server A.
    EXPECT_EQ(game.GetIntranetPubPatchUrl(), Game::Settings.IntranetServerA + "/pub/brix/pl/android/");

    // Once a postfix is set, the marker file is not read again.
    GameConst::PatchPostfix = "earlier";
    Write(Doc() / Game::POSTFIX_FILE, "p2");
    game.LoadPkgPatchVersion();
    EXPECT_EQ(GameConst::PatchPostfix, "earlier");
    // The load still took the revision from the package, 1 as SetUp made it; only the postfix was
    // left alone.
    EXPECT_EQ(GameConst::pkgOrigRvn, 1);
}

TEST_F(PatchSourceTest, ScriptQueryReportsRemoteLocalAndPackageRevisions) {
    Write(ServerDir() / ("patch_version_" + Platform() + "_s7"), VersionText(V(7)));
    Game& game = StartGame();
    PrepareVersions(game);
    auto& lua = *game.LuaModuleInstance()->State();
    struct Case {
        const char* serMark;
        int expected;
    };
    // A version file the server does not have reports remote revision 0, while the local and
    // package revisions are still delivered as 1.
    for (const Case& c : {Case{"s7", 7}, Case{"missing", 0}}) {
        SCOPED_TRACE(c.serMark);
        // Clearing patchResult first makes Settle wait for this query's callback instead of
        // accepting the answer of the previous one.
        lua.DoString(std::string("patchResult = nil; LuaEngine.Util.GetRemotePatchInfo('") + c.serMark +
                     "', function(r, l, p) patchResult = {r, l, p} end)");
        Settle([&] { return *lua.DoString("return patchResult ~= nil")[0].AsBool(); });
        const auto result = lua.DoString("return patchResult[1], patchResult[2], patchResult[3]");
        ASSERT_EQ(result.size(), 3u);
        EXPECT_EQ(*result[0].AsNumber(), c.expected);
        EXPECT_EQ(*result[1].AsNumber(), 1);
        EXPECT_EQ(*result[2].AsNumber(), 1);
    }
    // A request that meets this fault reports -1, which keeps a failed transfer apart from the 0
    // of an absent file.
    server->Fault("/patch_version_" + Platform() + "_gone", "reset");
    lua.DoString(
        "patchResult = nil; LuaEngine.Util.GetRemotePatchInfo('gone', function(r) patchResult = {r} end)");
    Settle([&] { return *lua.DoString("return patchResult ~= nil")[0].AsBool(); });
    EXPECT_EQ(*lua.DoString("return patchResult[1]")[0].AsNumber(), -1);
}

TEST_F(PatchSourceTest, StoreAddressFollowsTheMarkAndOnlyAllowedSchemes) {
    Game& game = StartGame();
    game.pkgSrcDict = {{"c", "https://store.example/c"},
                       {"c_m", "market://details?id=c.m"},
                       {"evil", "file:///etc/passwd"},
                       {"js", "javascript:alert(1)"}};
    EXPECT_EQ(game.GetStoreAddress("c"), "https://store.example/c");
    // With a mark set, the key is looked up with an underscore and the mark added, so "c" now
    // finds the row "c_m".
    GameConst::PatchSPMark = "m";
    EXPECT_EQ(game.GetStoreAddress("c"), "market://details?id=c.m");
    EXPECT_EQ(game.GetStoreAddress("evil"), std::nullopt);
    EXPECT_EQ(game.GetStoreAddress("js"), std::nullopt);
    EXPECT_EQ(game.GetStoreAddress("other"), std::nullopt);
    EXPECT_EQ(game.GetStoreAddress(""), std::nullopt);
}

TEST_F(PatchSourceTest, PlainHttpIsRefusedWhenHttpsIsRequired) {
    Write(ServerDir() / ("patch_version_" + Platform()), VersionText(V(2, "v2")));
    Game::Settings.RequireHttps = true;
    Game& game = StartGame();
    EXPECT_EQ(RunPatch(game, 100), "retryPatchTitle");
    // No hits means the refusal came before a request reached the server, although a newer
    // revision 2 was there to fetch.
    EXPECT_EQ(server->Hits("/patch_version_" + Platform()), 0);
}

TEST_F(PatchSourceTest, ClickSwitchActsOnlyOnTheServersConfirmation) {
    Write(ServerDir() / "confirm", Game::Settings.BackDoorConfirmText);
    // One character more than the confirmation, to show that the whole reply must match and not
    // just its beginning.
    Write(ServerDir() / "deny", Game::Settings.BackDoorConfirmText + "!");
    auto& door = Engine::GameObject::Create("Login").AddComponent<BackDoor>();
    // The number of right clicks is the index into this list: 0 is the empty entry, 1 is p1, 2 is
    // the keyword and 3 lies past the end.
    door.TriggerLimit = {"", "p1", Game::Settings.IntranetKeyword};
    door.url1 = server->Url("/confirm");
    Engine::PlayerLoop::RunFrame();
    const auto clicks = [&](int rights) {
        for (int i = 0; i < rights; ++i) {
            door.OnRightClick();
        }
        door.OnLeftClick();
        // The left click clears the count at once, before a reply can arrive, so each round starts
        // from zero. The five frames that follow also run where nothing is expected, giving an
        // unwanted request time to show.
        EXPECT_EQ(door.rightClickCounter, 0);
        Settle([] { return false; }, 5);
    };
    clicks(0); // an empty entry
    clicks(3); // beyond the list
    EXPECT_EQ(server->Hits("/confirm"), 0);
    door.url1 = server->Url("/deny");
    clicks(1);
    EXPECT_EQ(GameConst::PatchPostfix, "");
    door.url1 = server->Url("/confirm");
    clicks(1);
    EXPECT_EQ(GameConst::PatchPostfix, "p1");
    // The keyword entry forces the intranet server and leaves the postfix p1 from the round
    // before.
    clicks(2);
    EXPECT_TRUE(GameConst::ForceIntranet);
    EXPECT_EQ(GameConst::PatchPostfix, "p1");
}
