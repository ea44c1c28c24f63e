#pragma once

#include "ChildProcess.h"
#include "FrameworkFixture.h"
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

// A component with plain and reference fields, for templates.
class TestPointer : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TestPointer"; }
    float speed = 0;
    std::string label;
    Engine::Ref<Engine::Object> target;
    bool fieldsSetBeforeAwake = false;

    static void Register() {
        auto& type = Engine::ComponentFieldRegistry::RegisterType<TestPointer>("TestPointer");
        if (type.fields.empty()) {
            Engine::ComponentFieldRegistry::AddField(type, "speed", &TestPointer::speed);
            Engine::ComponentFieldRegistry::AddField(type, "label", &TestPointer::label);
            Engine::ComponentFieldRegistry::AddReference(type, "target", &TestPointer::target);
        }
    }

protected:
    void Awake() override { fieldsSetBeforeAwake = speed != 0 || !label.empty() || target; }
};

// Runs the packer; returns its exit code.
inline int RunPacker(const std::filesystem::path& source, const std::filesystem::path& out,
                     const std::string& platform = "desktop") {
    return RunProcess(std::filesystem::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                      {source.string(), out.string(), "--platform", platform,
                       // Fixtures carry the test components they register themselves.
                       "--allow-unknown-components"});
}

inline std::filesystem::path FixtureSource() {
    return std::filesystem::path(SALTMARCH_TEST_DIR) / "foundation" / "loaders" / "fixtures" / "content";
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The fixture content packed into the application's package, with fresh framework state.
class PackageFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        ResetAssets();
        TestPointer::Register();
        ASSERT_EQ(RunPacker(FixtureSource(), root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
    }

    // Switches to the simulated Android profile with the fixture packed as its package zip.
    void UseAndroid() {
        ResetAssets();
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

    std::filesystem::path BundleDir() const {
        return root / "package" / "StreamingAssets" / "bundles" / "Linux";
    }
    std::filesystem::path DocumentDir() const {
        return std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol());
    }
};
