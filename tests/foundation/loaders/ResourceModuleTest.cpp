/*
 * Checks how resource names become paths or URLs on desktop and on Android, which copy of a file
 * wins, and which failures throw. The functions under test are static, so results depend on
 * process-wide state: the current platform, the files on disk and the engine scene. A lookup tries
 * the document folder first, then the packaged app, and reports through its return value and an
 * out string where it found the file. The Android tests must call UseAndroid before they ask for a
 * path.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Quern::QResourceModule;
using PathType = QResourceModule::GetResourceFullPathType;

class ResourceModuleTest : public PackageFixture {};

TEST_F(ResourceModuleTest, DesktopPathsUseTheLinuxRows) {
    const std::string s = Engine::Application::StreamingAssetsPath();
    const std::string data = Engine::Application::PersistentDataPath();
    EXPECT_EQ(QResourceModule::GetBuildPlatformName(), "Linux");
    // Two spellings coexist: the streaming assets folder is "Linux", as in the platform name,
    // while the relative and document paths use "linux". On a case-sensitive file system these are
    // different folders, so one can't stand in for the other.
    EXPECT_EQ(QResourceModule::BundlesPathRelative(), "bundles/linux/");
    EXPECT_EQ(QResourceModule::BundlesPathWithoutFileProtocol(), s + "/bundles/Linux/");
    EXPECT_EQ(QResourceModule::BundlesPathWithProtocol(), "file://" + s + "/bundles/Linux/");
    EXPECT_EQ(QResourceModule::ApplicationPath(), "file://" + Engine::Application::DataPath() + "/");
    EXPECT_EQ(QResourceModule::DocumentResourcesPathWithoutFileProtocol(), data + "/bundles/linux/");
    EXPECT_EQ(QResourceModule::DocumentResourcesPath(), "file://" + data + "/bundles/linux/");
    EXPECT_FLOAT_EQ(QResourceModule::TextureScale(), 0.5f);
    EXPECT_EQ(QResourceModule::GetAssetBundlePath("ui/bag"), "ui/bag.q");
    // {0} takes "bag" and {1:00} pads 7 to two digits, giving "ui/bag_07" before the ".q" suffix
    // is added.
    EXPECT_EQ(QResourceModule::GetAssetBundlePath("ui/{0}_{1:00}", "bag", 7), "ui/bag_07.q");
    // A single argument fills only index 0, so {1} has no value and must throw instead of staying
    // in the path.
    EXPECT_THROW(QResourceModule::GetAssetBundlePath("ui/{1}", "bag"), std::invalid_argument);
}

TEST_F(ResourceModuleTest, LookupIsDocumentFirst) {
    std::string full;
    // No document copy exists yet, so the lookup falls through to the packaged file.
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", false, full), PathType::InApp);
    EXPECT_EQ(full, QResourceModule::BundlesPathWithoutFileProtocol() + "shared.q");

    WriteText(DocumentDir() / "shared.q", "patched");
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", false, full), PathType::InDocument);
    // The name is joined without a separator, so this relies on DocumentDir() ending in a slash.
    EXPECT_EQ(full, DocumentDir().string() + "shared.q");
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", true, full), PathType::InDocument);
    EXPECT_EQ(full, "file://" + DocumentDir().string() + "shared.q");

    // Deleting the document copy is enough to bring the packaged one back: a result found earlier
    // must not be remembered.
    fs::remove(DocumentDir() / "shared.q");
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", false, full), PathType::InApp);

    // At the first pass full still holds the path found above, so expecting "" shows that a miss
    // clears the out string. The empty name must count as a miss too, although joined to a folder
    // it would name the folder itself.
    for (const char* missing : {"", "nothing.q"}) {
        EXPECT_EQ(QResourceModule::GetResourceFullPath(missing, true, full), PathType::Invalid);
        EXPECT_EQ(full, "");
        EXPECT_FALSE(QResourceModule::GetResourceFullPath(missing, true).has_value());
        EXPECT_FALSE(QResourceModule::ContainsResourceUrl(missing));
    }
}

TEST_F(ResourceModuleTest, StreamingAssetsReads) {
    EXPECT_TRUE(QResourceModule::IsStreamingAssetsExists("bundles/Linux/cur_files_info.txt"));
    EXPECT_FALSE(QResourceModule::LoadSyncFromStreamingAssets("bundles/Linux/cur_files_info.txt").empty());
    // EXPECT_THROW can't look at the message, hence the try block; FAIL() covers the case where
    // nothing is thrown. The message must repeat the path as it was passed in.
    try {
        QResourceModule::LoadSyncFromStreamingAssets("bundles/linux/none.txt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not exist StreamingAssets path: bundles/linux/none.txt");
    }
}

TEST_F(ResourceModuleTest, ModuleIsCreatedOnceAndHostsTheCollection) {
    QResourceModule& first = QResourceModule::CreateQResourceModule();
    EXPECT_EQ(&QResourceModule::CreateQResourceModule(), &first);
    EXPECT_EQ(first.GetGameObject().Name(), "_ResourceModule_");
    // Comparing addresses alone would not notice a stray second object, so the scene roots with
    // this name are counted as well.
    int found = 0;
    for (Engine::GameObject* go : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        found += go->Name() == "_ResourceModule_" ? 1 : 0;
    }
    EXPECT_EQ(found, 1);

    Engine::GameObject& holder = QResourceModule::GetTempLoadRoot();
    EXPECT_EQ(&QResourceModule::GetTempLoadRoot(), &holder);
    EXPECT_EQ(holder.Name(), "TempLoadRoot");
    EXPECT_FLOAT_EQ(holder.GetTransform().Position().y, -300.0f);
}

TEST_F(ResourceModuleTest, AndroidPathsAndBridgeLookups) {
    UseAndroid();
    const std::string apk = Engine::Application::DataPath();
    EXPECT_EQ(QResourceModule::GetBuildPlatformName(), "Android");
    EXPECT_EQ(QResourceModule::BundlesPathRelative(), "bundles/android/");
    EXPECT_EQ(QResourceModule::ApplicationPath(), "jar:file://" + apk + "!/assets/bundles/");
    EXPECT_EQ(QResourceModule::BundlesPathWithProtocol(), "jar:file://" + apk + "!/assets/bundles/android/");
    EXPECT_EQ(QResourceModule::BundlesPathWithoutFileProtocol(), apk + "!/assets/bundles/android/");

    std::string full;
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", false, full), PathType::InApp);
    EXPECT_EQ(full, apk + "!/assets/bundles/android/shared.q");
    EXPECT_EQ(QResourceModule::GetResourceFullPath("shared.q", true, full), PathType::InApp);
    EXPECT_EQ(full, "jar:file://" + apk + "!/assets/bundles/android/shared.q");
    EXPECT_EQ(QResourceModule::GetResourceFullPath("none.q", false, full), PathType::Invalid);
    EXPECT_TRUE(QResourceModule::IsStreamingAssetsExists("bundles/android/cur_files_info.txt"));
    EXPECT_FALSE(QResourceModule::LoadSyncFromStreamingAssets("bundles/android/cur_files_info.txt").empty());
}

TEST_F(ResourceModuleTest, AndroidWithoutTheHelperLibraryFails) {
    UseAndroid();
    // The resets must follow UseAndroid, or what it set up would still answer the call. An
    // exception is needed here because a plain false would look the same as an asset that isn't
    // there.
    Engine::JavaBridge::ResetForTests();
    Quern::QuernAndroidPlugin::ResetForTests();
    EXPECT_THROW(Quern::QuernAndroidPlugin::IsAssetExists("x"), std::runtime_error);
}

} // namespace
