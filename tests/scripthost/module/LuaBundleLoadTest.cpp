#include "foundation/loaders/LoaderFactory.h"
#include "foundation/LuaFileUtils.h"
#include "scripthost/LuaModule.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The demo package, whose script bundles hold Main.lua, Logic/Game and the bootstrap script.
class LuaBundleLoadTest : public FrameworkFixture {
protected:
    void SetUp() override {
        Configure(false, SALTMARCH_BINARY_DIR "/packages/demo");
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
    // Each script bundle comes through the loader pool and is handed back once its scripts are read.
    std::set<std::string> released;
    for (const auto& [loader, time] : Quern::LoaderFactory::Instance().UnUsesLoaders) {
        released.insert(loader->Url);
    }
    EXPECT_EQ(released, (std::set<std::string>{"lua64/logic.luabundle.q", "lua64/lua.luabundle.q"}));
}

TEST_F(LuaBundleLoadTest, LooseFileModeLoadsNoBundle) {
    files->BeZip = false;
    Quernkit::LuaModule module;
    module.InitLuaBundle();
    EXPECT_TRUE(files->ZipMap.empty());
}
