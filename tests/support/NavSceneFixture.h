#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLoader.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "support/EngineFixture.h"
#include "support/PackedContent.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// The navigation fixture scenes of tests/engine/nav, packed once per suite by our packer: "flat" (a 10 x 10
// square at height 0), "hole", "islands", "corridor" and "stair". Load() puts one in place of the scene.
// Over any fixture with an engine on the fixed clock.
template <class Base> class NavScenesOver : public Base {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        navRoot = fs::temp_directory_path() / ("nav-scenes-" + std::to_string(::getpid()));
        fs::remove_all(navRoot);
        packed = RunPacker(fs::path(SALTMARCH_TEST_DIR) / "engine" / "nav" / "fixtures" / "content",
                           navRoot / "package");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(navRoot); }

    void SetUp() override {
        Base::SetUp();
        ASSERT_EQ(packed, 0);
        Engine::PhysicsFieldRegistration::Register();
        Engine::NavFieldRegistration::Register();
    }
    void TearDown() override {
        Base::TearDown();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
    }

    static std::filesystem::path Bundle(std::string_view scene) {
        return navRoot / "package" / "StreamingAssets" / "bundles" / "Linux" / "nav" /
               (std::string(scene) + ".scene.q");
    }
    // Loads the scene alone, with its navigation mesh.
    static void Load(std::string_view scene) {
        ASSERT_NE(Engine::AssetBundle::LoadFromFile(Bundle(scene).string()), nullptr);
        Engine::SceneLoader::LoadSceneAsync(scene, Engine::LoadSceneMode::Single);
        Engine::PlayerLoop::RunFrame();
        ASSERT_EQ(Engine::NavMesh::DataCount(), 1);
    }

    static inline std::filesystem::path navRoot;
    static inline int packed = -1;
};

using NavSceneFixture = NavScenesOver<EngineFixture>;
