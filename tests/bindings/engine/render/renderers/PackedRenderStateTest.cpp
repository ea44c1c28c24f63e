/*
 * Packs a small content folder, loads its effect prefab through the loader and checks that render,
 * particle and physics state survives the trip into a clone. Packing and loading are repeated for
 * each test, so a test may change its clone or materials freely. Most checks turn on the identity
 * of one material, which the renderers share by pointer until one of them asks for copies of its
 * own. The later tests use the same clone to try shader reattachment and the switch that turns
 * received shadows off.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/loaders/LoaderObject.h"
#include "scripthost/Util.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Engine::Material;
using Quern::LoaderFactory;
using Quern::LoaderMode;

// A packed effect template: a mesh renderer with a packed material and an empty slot, a particle system
// with its renderer, a skinned renderer and an inactive child with a disabled renderer.
class PackedRenderStateTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Both sets of fields are registered before the prefab is loaded, because the tests read
        // render and physics values that come from the package.
        Engine::RenderFieldRegistration::Register();
        Engine::PhysicsFieldRegistration::Register();
        const fs::path source = fs::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "render" /
                                "renderers" / "fixtures" / "content";
        ASSERT_EQ(RunPacker(source, root / "package"), 0);
        // The order matters: the package has to be on disk and the resource module created before
        // the loader is asked for the prefab. Sync mode lets the next line check the result
        // without running a frame.
        Quern::QResourceModule::CreateQResourceModule();
        loader = LoaderFactory::LoadObject("fx/fx.prefab", LoaderMode::Sync);
        ASSERT_TRUE(loader->IsSuccess());
        clone = loader->GetClone();
        ASSERT_NE(clone, nullptr);
    }
    void TearDown() override {
        // Lets go of the loader while the framework is still up. The clone pointer needs no reset,
        // since GoogleTest builds a new fixture object for each test.
        loader.reset();
        FrameworkFixture::TearDown();
    }

    // The result of Find is dereferenced unchecked, so the path must name an existing child.
    // Inactive children are found too, which the tests rely on for "Hidden".
    static GameObject& Child(GameObject& go, std::string_view path) {
        return go.GetTransform().Find(path)->GetGameObject();
    }

    // Held for the whole test: Asset() gives the template instance, and GetClone() gave the
    // separate object that the tests work on.
    std::shared_ptr<Quern::LoaderObject> loader;
    GameObject* clone = nullptr;
};

TEST_F(PackedRenderStateTest, ClonesCarryRenderersParticlesAndCollidersWithTheirMaterial) {
    auto* mesh = clone->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    Material* glow = mesh->SharedMaterial();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Name(), "Glow.mat");
    EXPECT_FLOAT_EQ(glow->GetColor("_Color").g, 0.5f);
    EXPECT_EQ(glow->RenderQueue(), 3000);
    ASSERT_EQ(mesh->SharedMaterials().size(), 2u);
    // An empty slot keeps its place as a null entry instead of being dropped, so the slot count
    // stays at two.
    EXPECT_EQ(mesh->SharedMaterials()[1].Get(), nullptr);
    EXPECT_EQ(mesh->shadowCastingMode, Engine::ShadowCastingMode::ShadowsOnly);
    EXPECT_TRUE(mesh->receiveShadows);
    // The template instance and the clone share the bundle's material.
    EXPECT_EQ(loader->Asset()->GetComponent<Engine::MeshRenderer>()->SharedMaterial(), glow);

    auto* box = clone->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), (Engine::Vector3{0, 1, 2}));
    EXPECT_EQ(box->Size(), (Engine::Vector3{2, 3, 4}));
    EXPECT_TRUE(box->isTrigger);
    auto* body = clone->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);

    GameObject& sparks = Child(*clone, "Sparks");
    auto* ps = sparks.GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->main.duration, 1.5f);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_FLOAT_EQ(ps->main.startDelay, 0.5f);
    EXPECT_FLOAT_EQ(ps->main.startLifetimeMultiplier, 2);
    EXPECT_FLOAT_EQ(ps->main.startSpeedMultiplier, 3);
    EXPECT_FLOAT_EQ(ps->main.startSizeMultiplier, 0.25f);
    EXPECT_FLOAT_EQ(ps->main.gravityModifier, 1);
    EXPECT_EQ(ps->main.scalingMode, Engine::ParticleSystemScalingMode::Hierarchy);
    // Same pointer as on the root's mesh renderer: a material used by several renderers of the
    // prefab is loaded once, not once per renderer.
    EXPECT_EQ(sparks.GetComponent<Engine::ParticleSystemRenderer>()->SharedMaterial(), glow);

    GameObject& hidden = Child(*clone, "Hidden");
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_FALSE(hidden.GetComponent<Engine::MeshRenderer>()->IsEnabled());
    auto* capsule = hidden.GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Center(), (Engine::Vector3{1, 0, 0}));
    EXPECT_FLOAT_EQ(capsule->Height(), 3);
    EXPECT_EQ(capsule->Direction(), 2);

    // A clone of the live clone keeps the same state.
    GameObject& copy = Engine::Template::Instantiate(*clone);
    // Instantiating copies the renderer but not its material, so the pointer is still the
    // bundle's.
    EXPECT_EQ(copy.GetComponent<Engine::MeshRenderer>()->SharedMaterial(), glow);
    EXPECT_EQ(copy.GetComponent<Engine::BoxCollider>()->Size(), (Engine::Vector3{2, 3, 4}));
}

TEST_F(PackedRenderStateTest, OwnMaterialsAreCopiesMadeOnceAndLeaveTheSharedOneAlone) {
    auto* mesh = clone->GetComponent<Engine::MeshRenderer>();
    // Has to be read before Materials() is called, because afterwards SharedMaterial() returns the
    // renderer's own copy and the bundle's material could no longer be reached through this
    // renderer.
    Material* glow = mesh->SharedMaterial();
    // The first call copies the material in each filled slot and puts the copy into the slot; an
    // empty slot stays null.
    std::vector<Material*> own = mesh->Materials();
    ASSERT_EQ(own.size(), 2u);
    ASSERT_NE(own[0], nullptr);
    EXPECT_NE(own[0], glow);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(own[0]->Name(), "Glow.mat (Instance)");
    EXPECT_EQ(own[0]->RenderQueue(), 3000) << "copies keep the render queue";
    EXPECT_EQ(mesh->SharedMaterial(), own[0]);
    // Compares the pointers slot by slot, so equality means that the second call returned the
    // existing copies and made no new ones.
    EXPECT_EQ(mesh->Materials(), own);
    // The new colour has green 0 while the shared material must still report 0.5, which shows that
    // the copy has property values of its own.
    own[0]->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(glow->GetColor("_Color").g, 0.5f);
    // Another renderer of the same clone still points at the shared material: copies belong to the
    // renderer that asked for them.
    EXPECT_EQ(Child(*clone, "Body").GetComponent<Engine::SkinnedMeshRenderer>()->SharedMaterial(), glow);
}

TEST_F(PackedRenderStateTest, RefreshMaterialsShadersReattachesShadersByName) {
    auto* mesh = clone->GetComponent<Engine::MeshRenderer>();
    Material* glow = mesh->SharedMaterial();
    ASSERT_NE(glow->GetShader(), nullptr);
    EXPECT_EQ(glow->GetShader()->Name(), "Diffuse");

    // A shader loaded later under the same name replaces the built-in one.
    auto loaded = std::make_shared<Engine::Shader>();
    // Named before it is registered, since the name is what ties it to materials that use
    // "Diffuse".
    loaded->SetName("Diffuse");
    Engine::Shader::Register(*loaded);
    // A material without shader and one whose shader the engine does not know keep what they have.
    auto bare = std::make_shared<Material>(nullptr);
    auto unknown = std::make_shared<Engine::Shader>();
    // This shader is never registered, so a lookup by its name has nothing to offer in its place.
    unknown->SetName("Custom/Unlisted");
    auto custom = std::make_shared<Material>(unknown.get());
    // One call covers four kinds of slot: a shader to replace, no material, a material without a
    // shader, and a shader that cannot be looked up.
    mesh->SetSharedMaterials({glow, nullptr, bare, custom});

    LoaderFactory::RefreshMaterialsShaders(mesh);
    // The material itself is changed, not replaced in the slot, so whatever else shares it gets
    // the new shader as well.
    EXPECT_EQ(glow->GetShader(), loaded.get());
    EXPECT_EQ(bare->GetShader(), nullptr);
    EXPECT_EQ(custom->GetShader(), unknown.get());

    // A renderer without materials, and none, change nothing.
    auto& empty = GameObject::Create("Empty").AddComponent<Engine::MeshRenderer>();
    LoaderFactory::RefreshMaterialsShaders(&empty);
    LoaderFactory::RefreshMaterialsShaders(nullptr);
    EXPECT_TRUE(empty.SharedMaterials().empty());
}

TEST_F(PackedRenderStateTest, ReceiveShadowsOffSkipsSkinnedAndInactiveRenderers) {
    // A disabled renderer on an active object counts, so does one kept across scene changes.
    GameObject& kept = GameObject::Create("Kept");
    auto& keptRenderer = kept.AddComponent<Engine::MeshRenderer>();
    keptRenderer.SetEnabled(false);
    Engine::SceneManager::DontDestroyOnLoad(kept);

    // Takes no renderer or root object: it has to find the renderers by itself, including those
    // under the clone and the kept object.
    LuaEngine::Util::SetAllReceiveShadowsOff();
    EXPECT_FALSE(clone->GetComponent<Engine::MeshRenderer>()->receiveShadows);
    EXPECT_FALSE(Child(*clone, "Sparks").GetComponent<Engine::ParticleSystemRenderer>()->receiveShadows);
    // Spared for its type, although it hangs under the same clone as the two renderers above.
    EXPECT_TRUE(Child(*clone, "Body").GetComponent<Engine::SkinnedMeshRenderer>()->receiveShadows);
    // This renderer is disabled and its object is inactive. The kept renderer below is only
    // disabled and does get switched off, so it is the inactive object that spares this one.
    EXPECT_TRUE(Child(*clone, "Hidden").GetComponent<Engine::MeshRenderer>()->receiveShadows);
    EXPECT_FALSE(keptRenderer.receiveShadows);
}

} // namespace
