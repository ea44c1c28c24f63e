/*
 * SetUp packs the fixture content into a folder package and creates the resource module after it.
 * UseAndroid repeats those steps within a test for a second package, a zip, once it has reset the
 * loaders and before the module is created again it reconfigures the application for Android.
 */
#pragma once

#include "FrameworkFixture.h"
#include "PackedContent.h"
#include "engine/assets/AndroidAssetBridge.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/JavaBridge.h"
#include "foundation/QTool.h"
#include "foundation/QuernAndroidPlugin.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/ParserAsset.h"
#include "foundation/loaders/QResourceModule.h"

#include <filesystem>
#include <fstream>
#include <string>

// The fixture content packed into the application's package, with fresh framework state.
class PackageFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        TestPointer::Register();
        ASSERT_EQ(RunPacker(FixtureSource(), root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
    }

    // Switches to the simulated Android profile with the fixture packed as its package zip.
    void UseAndroid() {
        ResetAssets();
        // A failed ASSERT returns from UseAndroid alone: the test is marked as failed, but its
        // body goes on with the earlier configuration.
        ASSERT_EQ(RunPacker(FixtureSource(), root / "package.apk", "android"), 0);
        Engine::ApplicationSettings settings;
        settings.packagePath = root / "package.apk";
        settings.dataHome = root / "android-data";
        settings.platform = Engine::RuntimePlatform::Android;
        Engine::Application::Configure(settings);
        Engine::AndroidAssetBridge::Register();
        Quern::QResourceModule::CreateQResourceModule();
    }

    void TearDown() override { FrameworkFixture::TearDown(); }

    static void ResetAssets() { Quern::LoaderFactory::ResetForTests(); }

    // Points into the folder package that SetUp packed; UseAndroid does not change the result.
    std::filesystem::path BundleDir() const {
        return root / "package" / "StreamingAssets" / "bundles" / "Linux";
    }
    // Asked of the resource module on each call, not built from root as BundleDir is.
    std::filesystem::path DocumentDir() const {
        return std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol());
    }
};
