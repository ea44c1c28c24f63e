/*
 * Checks that InitLuaBundle fills the script map from the demo package's bundles when BeZip is on,
 * and leaves it empty when it is off. The map's keys are lower case and without extension, as in
 * "logic/game".
 */
#include "foundation/LoaderFactory.h"
#include "scripthost/LuaFileUtils.h"
#include "scripthost/LuaModule.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

// The demo package, whose script bundles hold Main.lua, Logic/Game and the bootstrap script.
class LuaBundleLoadTest : public FrameworkFixture {
protected:
    void SetUp() override {
        Configure(false, SALTMARCH_BINARY_DIR "/packages/demo");
        // Disposes the shared instance before fetching it again, so scripts mapped by an earlier
        // test cannot satisfy these checks.
        LuaFileUtils::Instance()->Dispose();
        files = LuaFileUtils::Instance();
    }
    void TearDown() override {
        files->Dispose();
        FrameworkFixture::TearDown();
    }
    std::shared_ptr<LuaFileUtils> files;
};

} // namespace

TEST_F(LuaBundleLoadTest, PackageScriptBundlesFillTheScriptMap) {
    files->BeZip = true;
    Quernkit::LuaModule module;
    module.InitLuaBundle();
    EXPECT_TRUE(files->ZipMap.contains("main"));
    EXPECT_TRUE(files->ZipMap.contains("logic/game")) << "from the second bundle";
    EXPECT_TRUE(files->ZipMap.contains("engineruntime"));
}

TEST_F(LuaBundleLoadTest, LooseFileModeLoadsNoBundle) {
    files->BeZip = false;
    Quernkit::LuaModule module;
    module.InitLuaBundle();
    EXPECT_TRUE(files->ZipMap.empty());
}
