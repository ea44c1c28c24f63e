/*
 * Checks the constants and mode switches that GameConst derives from the build kind, the stored
 * preferences, the layer table and an animator hash. Values fixed at initialisation need a new
 * configuration or another StaticInit to change, whereas the mode queries follow the store at
 * once.
 */
#include "foundation/settings/GameConst.h"

#include "engine/platform/PlayerPrefs.h"
#include "support/FrameworkFixture.h"

#include <zlib.h>

using LuaEngine::GameConst;

namespace {

class GameConstTest : public FrameworkFixture {};

} // namespace

TEST_F(GameConstTest, BuildKindDecidesPublishFlagLogLevelAndFrameRate) {
    EXPECT_TRUE(GameConst::IsPublishVersion);
    EXPECT_EQ(GameConst::CurLogLevel, 3);
    EXPECT_EQ(GameConst::GameFrameRate, 30);
    // Flags are computed during configuration, so switching to a development build needs a full
    // tear-down first.
    FrameworkFixture::TearDown();
    Configure(true);
    EXPECT_FALSE(GameConst::IsPublishVersion);
    EXPECT_EQ(GameConst::CurLogLevel, 1);
    EXPECT_EQ(GameConst::GameFrameRate, 60);
    EXPECT_TRUE(GameConst::RemoteBaseMode);
    EXPECT_EQ(GameConst::NewLineDelimiters, (std::vector<std::string>{"\n", "\r\n"}));
}

// With no stored keys, updating is off and both bundle modes are on. The last two keys work in
// reverse: a LuaBundleMode of 1 and a LoadOriginalPrefab of 2 turn their queries false.
TEST_F(GameConstTest, ModeQueriesReadTheStoreEveryTime) {
    EXPECT_FALSE(GameConst::IsUpdateMode());
    EXPECT_TRUE(GameConst::IsLuaBundleMode());
    EXPECT_TRUE(GameConst::IsLoadFromBundle());
    Engine::PlayerPrefs::SetInt("UpdateMode", 1);
    Engine::PlayerPrefs::SetInt("LuaBundleMode", 1);
    Engine::PlayerPrefs::SetInt("LoadOriginalPrefab", 2);
    EXPECT_TRUE(GameConst::IsUpdateMode());
    EXPECT_FALSE(GameConst::IsLuaBundleMode());
    EXPECT_FALSE(GameConst::IsLoadFromBundle());
    GameConst::HeadCodePatchEnable = false;
    EXPECT_FALSE(GameConst::IsUpdateMode()) << "the head code can switch patching off";
}

TEST_F(GameConstTest, LayersAndAnimatorHashResolveByName) {
    EXPECT_EQ(GameConst::DefaultLayer, 0);
    EXPECT_EQ(GameConst::WaterLayer, 4);
    EXPECT_EQ(GameConst::UILayer, 5);
    EXPECT_EQ(GameConst::UIHideLayer, 8);
    EXPECT_EQ(GameConst::Effect2Layer, 15);
    // The hash is the CRC-32 of the name's six characters without the terminating zero,
    // reinterpreted as a signed int.
    unsigned crc = static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>("toIdle"), 6));
    EXPECT_EQ(GameConst::toIdleAnimatorHash, static_cast<int>(crc));
    // A name missing from the layer table resolves to -1.
    Engine::LayerMask::Reset();
    // Layer numbers are cached, so they must be resolved again after the reset. UI is still found
    // at 5.
    GameConst::StaticInit();
    EXPECT_EQ(GameConst::GroundLayer, -1);
    EXPECT_EQ(GameConst::UILayer, 5);
}
