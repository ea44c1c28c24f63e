/*
 * Runs the real packer on small tables and reads them back through the settings, string and text
 * classes. The order matters: pack, configure the platform if it changes, then create the resource
 * module, and only then read. When the content changes after that, a test resets the loader
 * factory and creates the module again, so that nothing loaded earlier answers.
 */
#include "foundation/i18n/I18NModule.h"
#include "foundation/i18n/LocallizationManager.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/settings/GameConfigSettings.h"
#include "foundation/settings/SettingModule.h"
#include "foundation/settings/TestSettings.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

using Quern::Modules::SettingModule;

namespace {

// Settings, string and text tables packed into the application's package by the packer.
class PackagedTablesTest : public FrameworkFixture {
protected:
    // The base set-up comes first, and the package has to exist before the resource module is
    // created.
    void SetUp() override {
        FrameworkFixture::SetUp();
        Pack(root / "content", "Id\tValue\nstring\tI18N\nhello\tHello\n", root / "package");
        Quern::QResourceModule::CreateQResourceModule();
    }

    // Only Test.q varies between calls, so its greeting tells which package a value came from.
    // GameConfig is split into two source files that are read as one set of settings. A failed
    // assertion returns from Pack alone, not from the test.
    static void Pack(const std::filesystem::path& source, std::string_view testTable,
                     const std::filesystem::path& out, const std::string& platform = "desktop") {
        WriteText(source / "lua/Main.lua", "return {}\n");
        WriteText(source / "assets/Setting/Test.q", testTable);
        WriteText(source / "assets/Setting/GameConfig/#Base.q", "Id\tValue\nstring\tstring\nspeed\t1\n");
        WriteText(source / "assets/Setting/GameConfig/#TSV.q", "Id\tValue\nstring\tstring\nname\tmarsh\n");
        WriteText(source / "assets/Setting/I18N/zh_CN.q", "Id\tValue\nstring\tstring\nStart\t开始\n");
        WriteText(source / "assets" / LocallizationManager::JsonUrl, R"({"12": "開始"})");
        ASSERT_EQ(RunPacker(source, out, platform), 0);
    }
    std::filesystem::path DocumentDir() const {
        return std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol());
    }
};

TEST_F(PackagedTablesTest, SettingsAndTextsComeFromThePackage) {
    EXPECT_EQ(AppSettings::TestSettings::Get("hello")->Value.Origin, "Hello");
    EXPECT_EQ(AppSettings::GameConfigSettings::Get("speed")->Value, "1");
    EXPECT_EQ(AppSettings::GameConfigSettings::Get("name")->Value, "marsh");
    EXPECT_EQ(Quernkit::I18N::Str("Start"), "开始");
    EXPECT_EQ(LocallizationManager::Instance().GetLocallizationValueById(12), "開始");
    // Each read disposes its loader.
    EXPECT_EQ(Quern::LoaderFactory::Instance().GetCount<Quern::LoaderFile>(), 0);

    // Asked twice, so the second call shows that a failed load isn't remembered as a usable table.
    EXPECT_THROW(SettingModule::Get("Missing.q", true), std::runtime_error);
    EXPECT_THROW(SettingModule::Get("Missing.q", true), std::runtime_error);
}

TEST_F(PackagedTablesTest, ADocumentCopyOfATableWinsOverThePackage) {
    // The second package is built only to obtain the patched table in packed form; that one bundle
    // is then copied into the document folder.
    Pack(root / "patch", "Id\tValue\nstring\tI18N\nhello\tPatched\n", root / "patch-package");
    // The packer writes names in lower case and adds its own extension, so Setting/Test.q becomes
    // setting/test.q.q.
    const auto bundle = std::filesystem::path("setting") / "test.q.q";
    std::filesystem::create_directories(DocumentDir() / "setting");
    std::filesystem::copy_file(root / "patch-package/StreamingAssets/bundles/Linux" / bundle,
                               DocumentDir() / bundle);
    EXPECT_EQ(SettingModule::Get("Test.q", false)->GetByPrimaryKey("hello")->Get("Value"), "Patched");
    std::filesystem::remove(DocumentDir() / bundle);
    // After the copy is deleted, the reset makes the next read look for the bundle again and fall
    // back to the packaged "Hello".
    Quern::LoaderFactory::ResetForTests();
    Quern::QResourceModule::CreateQResourceModule();
    EXPECT_EQ(SettingModule::Get("Test.q", false)->GetByPrimaryKey("hello")->Get("Value"), "Hello");
}

// Packs "Hallo" instead of the "Hello" in the desktop package from SetUp, so the result shows that
// the table was read from the Android package.
TEST_F(PackagedTablesTest, TablesReadFromTheAndroidPackage) {
    Pack(root / "android", "Id\tValue\nstring\tI18N\nhello\tHallo\n", root / "package.apk", "android");
    Quern::LoaderFactory::ResetForTests();
    Engine::ApplicationSettings settings;
    settings.packagePath = root / "package.apk";
    settings.dataHome = root / "android-data";
    settings.platform = Engine::RuntimePlatform::Android;
    // The platform and package path must be set, and the asset bridge registered, before the
    // resource module is created for the second time.
    Engine::Application::Configure(settings);
    Engine::AndroidAssetBridge::Register();
    Quern::QResourceModule::CreateQResourceModule();
    EXPECT_EQ(AppSettings::TestSettings::Get("hello")->Value.Origin, "Hallo");
    EXPECT_EQ(Quernkit::I18N::Str("Start"), "开始");
}

TEST_F(PackagedTablesTest, AMissingTextTableLeavesTheManagerEmpty) {
    // Removes the bundle folder that holds the JSON text table. The module already exists from
    // SetUp, so loaders and module are renewed afterwards.
    std::filesystem::remove_all(root / "package/StreamingAssets/bundles/Linux/misc");
    Quern::LoaderFactory::ResetForTests();
    Quern::QResourceModule::CreateQResourceModule();
    LogCapture log;
    // A text table that can't be loaded yields no value for the id instead of an exception.
    EXPECT_EQ(LocallizationManager::Instance().GetLocallizationValueById(12), std::nullopt);
}

} // namespace
