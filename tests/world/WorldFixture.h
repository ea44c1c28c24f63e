#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameQualitySettings.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"
#include "support/TestGameRoot.h"
#include "world/DynamicWorld/DynamicLoader.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A package built by the packer with world chunk templates for chunks x 0..4, z 0..3 (the chunk "0_0" is
// damaged after packing), one template outside the chunk folder and a text file inside it, the weather
// template with its snow and rain effects, a rain material driver, a lit chunk and the cutscene "Intro"; a
// game root.
class WorldFixture : public FrameworkFixture {
protected:
    using DynamicLoader = BrixFramework::DynamicWorld::DynamicLoader;

    void SetUp() override {
        FrameworkFixture::SetUp();
        const auto source = root / "content" / "assets";
        for (int x = 0; x <= 4; ++x) {
            for (int z = 0; z <= 3; ++z) {
                const std::string id = std::to_string(x) + "_" + std::to_string(z);
                WriteText(source / ("Scenes/Worlds/Chunks/_WorldChunk" + id + ".prefab"),
                          R"({"name": "Chunk)" + id + R"(", "children": [{"name": "Ground"}]})");
            }
        }
        WriteText(source / "Scenes/Worlds/Chunks/notes.txt", "not a chunk");
        WriteText(source / "Effects/Weather/WeatherSystem.prefab",
                  R"({"name": "WeatherSystem", "children": [
                      {"name": "SnowEffect", "components": [
                          {"type": "ParticleSystem", "fields": {"startLifetimeMultiplier": 2}}]},
                      {"name": "RainEffect", "components": [{"type": "ParticleSystem"}]},
                      {"name": "RainWaveEffect"}]})");
        // Object indices depth first: 0 root, 1 Cameras, 2 ShotCam, 3 Characters, 4 PlayerDummy, 5 Body.
        WriteText(source / "Movie/Intro.prefab",
                  R"({"name": "Intro", "components": [{"type": "Cutscene", "fields": {"duration": 1}}],
                      "children": [
                      {"name": "Cameras", "children": [{"name": "ShotCam", "components": [
                          {"type": "Camera", "fields": {"cullingMask": -1}},
                          {"type": "CutsceneShot", "fields": {"duration": 1}}]}]},
                      {"name": "Characters", "children": [{"name": "PlayerDummy", "position": [5, 0, 5],
                          "children": [{"name": "Body"}]}]},
                      {"name": "Self Track Group", "components": [{"type": "TrackGroup", "fields": {
                          "placeholder": {"object": 4, "component": "Transform"}}}]},
                      {"name": "Other Track Group1", "components": [{"type": "TrackGroup"}]},
                      {"name": "Other Track Group3", "components": [{"type": "TrackGroup"}]},
                      {"name": "Other Track Group12", "components": [{"type": "TrackGroup"}]},
                      {"name": "Other Track Group10", "components": [{"type": "TrackGroup"}]}]})");
        WriteText(source / "Scenes/Worlds/Props/_WorldChunk9_9.prefab", R"({"name": "Prop"})");
        // Rain whose intensity rises from 0 to 0.5 over 2 s, with a thunder flash from 1 s.
        WriteText(source / "Effects/Weather/Rain.mat", R"({"shader": "Diffuse"})");
        WriteText(source / "Effects/Weather/RainDrops.prefab",
                  R"({"name": "RainDrops", "components": [
                      {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Effects/Weather/Rain.mat"}]}},
                      {"type": "RainController", "fields": {"lightingColor": [1, 0.5, 0.25, 1],
                          "rainCurve": {"times": [0, 2], "values": [0, 0.5]},
                          "thunderCurve": {"interpolation": "step", "times": [0, 1], "values": [0, 0.5]}}}]})");
        // A lit chunk: two colour lightmaps and one direction lightmap, for global slots 2 and 5.
        std::filesystem::create_directories(source / "Scenes/Lightmaps");
        for (const char* name : {"Light0.png", "Light1.png", "Dir0.png"}) {
            std::filesystem::copy_file(std::filesystem::path(SALTMARCH_TEST_DIR) /
                                           "render/postfx/fixtures/Lut16.png",
                                       source / "Scenes/Lightmaps" / name);
        }
        WriteText(source / "Scenes/Lightmaps/LitChunk.prefab",
                  R"({"name": "LitChunk", "components": [{"type": "ChunkLightMapSetting", "fields": {
                      "lightmapLight": [{"asset": "Scenes/Lightmaps/Light0.png"},
                                        {"asset": "Scenes/Lightmaps/Light1.png"}],
                      "lightmapDir": [{"asset": "Scenes/Lightmaps/Dir0.png"}, null],
                      "mode": 1, "globalIndex": [2, 5]}}]})");
        // Named post-processing profiles: a full one, a damaged one and one without a profile.
        WriteText(source / "Scenes/Config/SceneConfig.prefab",
                  R"({"name": "SceneConfig", "components": [{"type": "SceneConfig", "fields": {
                      "PostFxProfiles": [
                          {"name": "Battle", "profile": {
                              "bloom": {"enabled": true, "ldr": {"intensity": 2, "colorBloomThreshold": [1, 0, 0, 1]}},
                              "colorTint": {"enabled": true, "excludeActors": true, "tintColor": [0.5, 0.5, 0.5, 1]},
                              "depthOfField": {"kernelSize": 2, "aperture": 2.8},
                              "tiltShiftBlur": {"blurMode": 1},
                              "userLut": {"enabled": true, "lut": {"asset": "Scenes/Lightmaps/Light0.png"}},
                              "vignette": {"center": [0.25, 0.75]}}},
                          {"name": "Broken", "profile": {"bloom": {"ldr": {"intensity": "bright"}}}},
                          {"name": "Plain"}]}}]})");
        // A lit scene configuration naming its day/night profile and character lighting as data assets, with
        // a cloud shadow beside it; and one that names a record of the wrong type.
        WriteText(source / "Scenes/Config/Day.asset",
                  R"({"type": "SceneDayNightProfile",
                      "SunRise": {"Skybox": {"asset": "Effects/Weather/Rain.mat"}, "SkyboxExposure": 1.5,
                                  "TintColor": [1, 0.8, 0.6, 1], "FogFactor": 2},
                      "HighNoon": {"FogFactor": 0.5},
                      "MidNight": {"ForceFogParam": true, "FogMode": 2, "FogStartDist": 50, "FogEndDist": 10,
                                   "FogDensity": 0}})");
        WriteText(source / "Scenes/Config/Light.asset",
                  R"({"type": "SceneCharLighting", "mainLightPath": "/Sun", "mainLightIntensity": 2.5,
                      "ambientSkyColor": [0.1, 0.2, 0.3, 1]})");
        WriteText(source / "Scenes/Config/Lit.prefab",
                  R"({"name": "Lit", "components": [{"type": "SceneConfig", "fields": {
                      "DayNightProfile": {"asset": "Scenes/Config/Day.asset"},
                      "charLighting": {"asset": "Scenes/Config/Light.asset"}}}],
                      "children": [{"name": "Clouds", "components": [{"type": "ScreenSpaceCloudShadow", "fields": {
                          "cloudTexture": {"asset": "Scenes/Lightmaps/Light0.png"}, "cloudTiling": [3, 4],
                          "cloudWindSpeed": [0.5, -0.25], "shadowColor": [0.1, 0.2, 0.3, 0.4]}}]}]})");
        WriteText(source / "Scenes/Config/Mislabelled.prefab",
                  R"({"name": "Mislabelled", "components": [{"type": "SceneConfig", "fields": {
                      "DayNightProfile": {"asset": "Scenes/Config/Light.asset"},
                      "charLighting": {"type": "SceneCharLighting", "mainLightIntensity": "bright"}}}]})");
        // A cutscene shot with a profile of its own, and one with a damaged profile.
        WriteText(source / "Movie/Tinted.prefab",
                  R"({"name": "Tinted", "children": [
                      {"name": "Shot", "components": [{"type": "CutsceneShot", "fields": {"ppProfile": {
                          "colorTint": {"enabled": true, "tintColor": [1, 0.8, 0.6, 1]}}}}]},
                      {"name": "Damaged", "components": [{"type": "CutsceneShot", "fields": {
                          "ppProfile": {"colorTint": {"tintColor": "warm"}}}}]}]})");
        // Battle ground: a navigation mesh over x and z 45..55 at height 12.
        WriteText(source / "Scenes/Battle/RainGround.scene",
                  R"({"roots": [{"name": "Ground", "navArea": 0, "position": [50, 11.5, 50],
                      "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]}]})");
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        WriteText(BundleDir() / "scenes/worlds/chunks/_worldchunk0_0.prefab.q", "damaged");
        // The scene first: loading it alone would take the resource module's object with it.
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Quern::QResourceModule::CreateQResourceModule();
        gameRoot = &Engine::GameObject::Create("Game").AddComponent<TestGameRoot>();
        target = &Engine::GameObject::Create("Player").GetTransform();
    }

    void TearDown() override {
        loaders.clear();
        DynamicLoader::SetChunkSize(70, 70);
        DynamicLoader::PreLoadingChunkNumTarget = 3;
        FrameworkFixture::TearDown();
    }

    std::filesystem::path BundleDir() const {
        return root / "package" / "StreamingAssets" / "bundles" / "Linux";
    }

    // Steps frames until no chunk load is in flight (at most 300).
    static void LoadAll(const DynamicLoader& loader) {
        for (int i = 0; i < 300 && !loader.InFlightName().empty(); ++i) {
            Frames(1);
        }
        ASSERT_TRUE(loader.InFlightName().empty()) << "the loads end";
    }

    // Steps frames until the load in flight changes; the name that was in flight.
    static std::string NextLoad(const DynamicLoader& loader) {
        const std::string current = loader.InFlightName();
        for (int i = 0; i < 300 && loader.InFlightName() == current; ++i) {
            Frames(1);
        }
        return current;
    }

    // The chunk names a log recorded as starting to load, in order.
    static std::vector<std::string> LoadsStarted(LogCapture& log) {
        std::vector<std::string> names;
        constexpr std::string_view mark = "world chunk loading: ";
        for (const auto& entry : log.Take()) {
            if (entry.message.starts_with(mark)) {
                names.push_back(entry.message.substr(mark.size()));
            }
        }
        return names;
    }

    static std::string Chunk(int x, int z) { return DynamicLoader::ChunkName(x, z); }

    // A clone of the packed template at `path`, loaded at once; its loader lives until the test ends.
    Engine::GameObject* CloneTemplate(std::string_view path) {
        loaders.push_back(Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Sync));
        EXPECT_TRUE(loaders.back()->IsSuccess()) << path;
        return loaders.back()->GetClone();
    }

    TestGameRoot* gameRoot = nullptr;
    Engine::Transform* target = nullptr;
    std::vector<std::shared_ptr<Quern::LoaderObject>> loaders;
};
