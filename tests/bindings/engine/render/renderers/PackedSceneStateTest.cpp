/*
 * Packs a fixture prefab into a package, loads it back through the loader factory, and verifies
 * that the component values written by the packer turn up on clones. Packing and loading happen in
 * the fixture's setup, so a test body starts with a loader that has already succeeded. One static
 * helper holds the expectations and runs twice, first on a clone taken from the loader and then on
 * a clone of that clone. The same values must therefore survive both the read from the package and
 * the copy from a live object.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/loaders/LoaderObject.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;

// A packed template with sorting and lightmap fields on its renderers, a line and a trail renderer, a LOD
// group over two of its renderers, a light, a reflection probe and a projector.
class PackedSceneStateTest : public FrameworkFixture {
protected:
    // The base fixture comes first because `root` belongs to it. The packer then has to finish
    // before the resource module is created and the prefab is requested, since the load reads the
    // packer's output. A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::RenderFieldRegistration::Register();
        const auto source = std::filesystem::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "render" /
                            "renderers" / "fixtures" / "content";
        ASSERT_EQ(RunPacker(source, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        // Sync mode lets the next line test the outcome at once, without running any frames in
        // between.
        loader = Quern::LoaderFactory::LoadObject("fx/lit.prefab", Quern::LoaderMode::Sync);
        ASSERT_TRUE(loader->IsSuccess());
    }
    void TearDown() override {
        // Dropped before the base teardown so that the loader does not outlive the environment it
        // was loaded in. Resetting is harmless when SetUp stopped before the load, as the pointer
        // is then empty.
        loader.reset();
        FrameworkFixture::TearDown();
    }

    // `path` must name an existing child, because the found transform is used directly.
    static GameObject& Child(GameObject& go, std::string_view path) {
        return go.GetTransform().Find(path)->GetGameObject();
    }

    // Checks the packed state on a clone; `glow` is the bundle's material.
    static void ExpectPackedState(GameObject& lit, Engine::Material* glow) {
        // Both renderers are kept for later: the LOD levels further down must refer to exactly
        // these two objects.
        auto* near = Child(lit, "Near").GetComponent<Engine::MeshRenderer>();
        auto* far = Child(lit, "Far").GetComponent<Engine::MeshRenderer>();
        EXPECT_EQ(near->sortingOrder, 4);
        EXPECT_EQ(near->sortingLayerID, 2);
        EXPECT_EQ(near->sortingLayerName, "Front");
        EXPECT_EQ(near->lightmapIndex, 1);
        // Exact comparison works here because 0.5 has an exact binary form; values such as 0.2
        // below go through EXPECT_FLOAT_EQ, which tolerates rounding.
        EXPECT_EQ(near->lightmapScaleOffset, (Engine::Vector4{0.5f, 0.5f, 0, 0.5f}));
        EXPECT_FALSE(near->receiveShadows);
        EXPECT_EQ(near->shadowCastingMode, Engine::ShadowCastingMode::Off);
        EXPECT_EQ(far->lightmapIndex, 0);
        EXPECT_EQ(far->sortingLayerName, "Default") << "fields left out keep their defaults";
        EXPECT_EQ(far->lightmapScaleOffset, (Engine::Vector4{1, 1, 0, 0}));

        GameObject& beam = Child(lit, "Beam");
        auto* line = beam.GetComponent<Engine::LineRenderer>();
        // A fatal assertion leaves only this helper, so the calling test still carries on with its
        // next step.
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->useWorldSpace);
        EXPECT_TRUE(line->loop);
        EXPECT_FLOAT_EQ(line->startWidth, 0.25f);
        EXPECT_FLOAT_EQ(line->endWidth, 0.5f);
        // The count is asserted before position 1 is read, so a short list ends the helper instead
        // of being indexed past its end.
        ASSERT_EQ(line->PositionCount(), 2);
        EXPECT_EQ(line->GetPosition(1), (Engine::Vector3{1, 2, 3}));
        EXPECT_EQ(line->sortingOrder, -1);
        auto* trail = beam.GetComponent<Engine::TrailRenderer>();
        ASSERT_NE(trail, nullptr);
        EXPECT_FLOAT_EQ(trail->time, 0.5f);
        EXPECT_FLOAT_EQ(trail->startWidth, 2);
        EXPECT_FLOAT_EQ(trail->endWidth, 0);
        EXPECT_FLOAT_EQ(trail->minVertexDistance, 0.2f);
        EXPECT_FALSE(trail->emitting);
        EXPECT_TRUE(trail->autodestruct);

        auto* lod = lit.GetComponent<Engine::LODGroup>();
        ASSERT_NE(lod, nullptr);
        EXPECT_EQ(lod->localReferencePoint, (Engine::Vector3{0, 1, 0}));
        EXPECT_FLOAT_EQ(lod->size, 2.5f);
        ASSERT_EQ(lod->LodCount(), 2);
        const auto& levels = lod->GetLODs();
        EXPECT_FLOAT_EQ(levels[0].screenRelativeTransitionHeight, 0.5f);
        ASSERT_EQ(levels[0].renderers.size(), 1u);
        // This compares addresses, not values. A reference still aimed at the template, or at the
        // clone this one was copied from, would hold equal fields and yet fail here.
        EXPECT_EQ(levels[0].renderers[0].Get(), near) << "levels point into the clone";
        ASSERT_EQ(levels[1].renderers.size(), 2u);
        EXPECT_EQ(levels[1].renderers[0].Get(), far);
        // An empty slot is kept as null rather than dropped, which is why the level still reports
        // two renderers.
        EXPECT_EQ(levels[1].renderers[1].Get(), nullptr);

        auto* light = lit.GetComponent<Engine::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_FALSE(light->IsEnabled());
        EXPECT_EQ(light->type, Engine::LightType::Spot);
        EXPECT_EQ(light->color, (Engine::Color{1, 0.5f, 0.25f, 1}));
        EXPECT_FLOAT_EQ(light->intensity, 2);
        EXPECT_EQ(light->cullingMask, 5);
        EXPECT_FLOAT_EQ(light->range, 7);
        EXPECT_FLOAT_EQ(light->spotAngle, 45);
        EXPECT_EQ(light->shadows, Engine::LightShadows::Soft);
        EXPECT_FLOAT_EQ(light->shadowStrength, 0.75f);
        EXPECT_EQ(light->renderMode, Engine::LightRenderMode::ForcePixel);

        auto* probe = lit.GetComponent<Engine::ReflectionProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->mode, Engine::ReflectionProbeMode::Realtime);
        EXPECT_EQ(probe->box.center, (Engine::Vector3{0, 1, 0}));
        EXPECT_EQ(probe->box.size, (Engine::Vector3{4, 2, 4}));
        EXPECT_EQ(probe->resolution, 64);
        EXPECT_EQ(probe->importance, 3);
        EXPECT_TRUE(probe->boxProjection);
        EXPECT_EQ(probe->cullingMask, 9);
        EXPECT_EQ(probe->GetTexture(), nullptr);

        auto* projector = lit.GetComponent<Engine::Projector>();
        ASSERT_NE(projector, nullptr);
        EXPECT_FLOAT_EQ(projector->nearClipPlane, 0.5f);
        EXPECT_FLOAT_EQ(projector->farClipPlane, 20);
        EXPECT_TRUE(projector->orthographic);
        EXPECT_FLOAT_EQ(projector->orthographicSize, 3);
        EXPECT_EQ(projector->ignoreLayers, 16);
        // The material is compared by address as well, and both calls pass the same pointer, so
        // each clone must share the one material instead of getting its own copy.
        EXPECT_EQ(projector->material.Get(), glow);
    }

    // Held for the whole test, since clones are requested from it.
    std::shared_ptr<Quern::LoaderObject> loader;
};

TEST_F(PackedSceneStateTest, ClonesCarrySortingLightmapsLodsLightsProbesAndProjectors) {
    GameObject* clone = loader->GetClone();
    ASSERT_NE(clone, nullptr);
    // The expected material is taken from the first clone's renderer and then used for the
    // projector check on both clones. Its name is tested separately to show that it is the packed
    // asset.
    Engine::Material* glow = Child(*clone, "Near").GetComponent<Engine::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Name(), "Glow.mat");
    {
        // Both calls fail at the same lines inside the helper; the trace text tells which clone
        // was being examined.
        SCOPED_TRACE("clone of the template");
        ExpectPackedState(*clone, glow);
    }
    // A clone of the live clone stores and rebuilds the same state, its LOD levels pointing into itself.
    GameObject& copy = Engine::Template::Instantiate(*clone);
    {
        SCOPED_TRACE("clone of the clone");
        ExpectPackedState(copy, glow);
    }
}

} // namespace
