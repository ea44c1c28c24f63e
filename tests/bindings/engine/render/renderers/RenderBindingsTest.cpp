/*
 * Drives collider properties and two render switches from a real script state and then reads the
 * results on the native components. Scripts get at the test's object through a small bound
 * function that returns a file-level pointer, so a test must set that pointer before it runs a
 * chunk that asks for the object. Teardown clears the pointer and closes the script state before
 * the base fixture goes down.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The binding takes the function as a template argument, which leaves no room for captured state,
// so the object is handed over through this variable.
Engine::GameObject* probeObject = nullptr;
Engine::GameObject* ProbeObject() {
    return probeObject;
}

// The collider, refresh and shadow switches as scripts reach them, from a real script state.
class RenderBindingsTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        lua.emplace(BoundLuaState::Probe(
            [](Engine::LuaRegistrar& r) { r.Function("Object", &Engine::LuaFunctionOf<&ProbeObject>); }));
    }
    void TearDown() override {
        probeObject = nullptr;
        lua.reset();
        FrameworkFixture::TearDown();
    }

    std::string Lua(const std::string& chunk) { return lua->Lua(chunk); }

    // Optional so that it can be built after the base setup and destroyed before the base
    // teardown.
    std::optional<BoundLuaState> lua;
};

TEST_F(RenderBindingsTest, ScriptsEditBoxCollidersAndFlipRenderSwitches) {
    Engine::GameObject& go = Engine::GameObject::Create("Prop");
    auto& box = go.AddComponent<Engine::BoxCollider>();
    box.SetCenter({1, 2, 3});
    auto& mesh = go.AddComponent<Engine::MeshRenderer>();
    auto& skinned = Engine::GameObject::Create("Skin").AddComponent<Engine::SkinnedMeshRenderer>();
    // This shader has the same name as the one registered later but is a different object and is
    // not itself registered here. The refresh can therefore be recognised by the material's
    // pointer changing from one to the other.
    auto other = std::make_shared<Engine::Shader>();
    other->SetName("Custom/Rim");
    auto material = std::make_shared<Engine::Material>(other.get());
    mesh.SetSharedMaterial(material.get());
    probeObject = &go;

    EXPECT_EQ(Lua("local c = Probe.Object():GetComponent('BoxCollider')\n"
                  "c.size = Engine.Vector3.New(2, 4, 6)\n"
                  "c.isTrigger = true\n"
                  "c.enabled = false\n"
                  "return string.format('%g %g %g', c.center.x, c.center.y, c.center.z)"),
              "1 2 3");
    EXPECT_EQ(box.Size(), (Engine::Vector3{2, 4, 6}));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_FALSE(box.IsEnabled());

    auto loaded = std::make_shared<Engine::Shader>();
    loaded->SetName("Custom/Rim");
    Engine::Shader::Register(*loaded);
    Lua("Quern.LoaderFactory.RefreshMaterialsShaders(Probe.Object():GetComponent('MeshRenderer'))\n"
        "LuaEngine.Util.SetAllReceiveShadowsOff()");
    EXPECT_EQ(material->GetShader(), loaded.get());
    EXPECT_FALSE(mesh.receiveShadows);
    // The switch turned shadows off on the MeshRenderer above, yet the skinned renderer must keep
    // its value.
    EXPECT_TRUE(skinned.receiveShadows);
}

} // namespace
