/*
 * Checks switching images between a normal material and its grey twin, from C++ and from Lua.
 * SetUp packs a material and a shader and loads the shader, which the switch needs to replace the
 * default UI material. Switching an image exchanges its material pointer for the twin, and the
 * twins can be looked up from each other. The tests therefore compare addresses: images with the
 * same material must share one twin, and switching back must return to the expected partner.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/loaders/LoaderFile.h"
#include "support/BoundLuaState.h"
#include "support/PackageFixture.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

using Engine::GameObject;
using Engine::Image;
using Engine::Material;
using Quern::LoaderFactory;
using Quern::LoaderMode;
using Quern::UI::UIModule;

// The shader keyword that tells a grey material from its normal twin. The Lua chunk below spells
// it out again, so the two have to stay equal.
constexpr const char* kGrey = "MAKE_COLOR_GRAY";

// A package with the grey-capable material and the grey-capable UI shader, the shader loaded as the
// client preloads its shaders.
class UIGreySwitchTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        const auto source = root / "source";
        WriteText(source / "assets" / "Shaders" / "UI2Grey.mat",
                  R"({"shader": "UI/Default", "floats": {"_Stencil": 0}})");
        WriteText(source / "assets" / "Shaders" / "UIDefault.shader",
                  R"({"name": "BrixShader/UI/UIDefault", "properties": ["_MainTex", "_Color", "_Stencil",)"
                  R"( "_StencilOp", "_StencilComp", "_ColorMask"]})");
        ASSERT_EQ(RunPacker(source, root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        shaderLoader = LoaderFactory::LoadFile("Shaders/UIDefault.shader", LoaderMode::Sync);
        ASSERT_TRUE(shaderLoader->IsSuccess());
    }

    // The shader's loader is released before the base fixture shuts the framework down.
    void TearDown() override {
        shaderLoader.reset();
        FrameworkFixture::TearDown();
    }

    // Creates an object with an image, at the top level or under the given parent. An attached
    // object keeps its local placement.
    static Image& NewImage(const char* name, Engine::Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name);
        if (parent != nullptr) {
            go.GetTransform().SetParent(parent, false);
        }
        return go.AddComponent<Image>();
    }

    // Held for the whole test, so that the shader's loader stays alive while materials are being
    // switched.
    std::shared_ptr<Quern::LoaderBase> shaderLoader;
};

TEST_F(UIGreySwitchTest, DefaultMaterialImagesEndWithTheSharedGreyCapableMaterial) {
    Image& a = NewImage("A");
    Image& b = NewImage("B");
    // The starting point: an image without a material of its own uses the shared default graphic
    // material.
    ASSERT_EQ(&a.GetMaterial(), &Engine::Graphic::DefaultGraphicMaterial());

    UIModule::SetImageGrey(&a, 1);
    Material* grey = &a.GetMaterial();
    EXPECT_TRUE(grey->IsKeywordEnabled(kGrey));
    ASSERT_NE(grey->GetShader(), nullptr);
    // The grey material uses the packed shader, not the one the default material came with.
    EXPECT_EQ(grey->GetShader()->Name(), "BrixShader/UI/UIDefault");
    UIModule::SetImageGrey(&a, 1); // already grey: nothing changes
    EXPECT_EQ(&a.GetMaterial(), grey);
    UIModule::SetImageGrey(&b, 1);
    EXPECT_EQ(&b.GetMaterial(), grey); // one twin per material

    // Switching back does not restore the default graphic material. The image ends with a normal
    // material that uses the packed shader and is paired with the grey one.
    UIModule::SetImageGrey(&a, 0);
    Material* shared = &a.GetMaterial();
    EXPECT_NE(shared, &Engine::Graphic::DefaultGraphicMaterial());
    EXPECT_FALSE(shared->IsKeywordEnabled(kGrey));
    EXPECT_EQ(shared->GetShader()->Name(), "BrixShader/UI/UIDefault");
    EXPECT_EQ(UIModule::GetGreySwitchMaterial(shared), grey);
    EXPECT_EQ(UIModule::GetGreySwitchMaterial(grey), shared);
}

TEST_F(UIGreySwitchTest, OwnMaterialsSwitchToTheirTwinAndBack) {
    auto own = std::make_shared<Material>(Engine::Shader::Find("Diffuse"));
    // An arbitrary value, read again from the twin below to show that properties are carried over.
    own->SetFloat("_Progress", 0.25f);
    GameObject& window = GameObject::Create("Window");
    Image& top = window.AddComponent<Image>();
    top.SetMaterial(own.get());
    Image& hidden = NewImage("Hidden", &window.GetTransform());
    hidden.SetMaterial(own.get());
    hidden.GetGameObject().SetActive(false);
    // The lookup returns null for a material that has not been switched yet; it does not create a
    // twin.
    EXPECT_EQ(UIModule::GetGreySwitchMaterial(own.get()), nullptr);

    UIModule::SetObjectGray(&window, 1);
    Material* grey = &top.GetMaterial();
    EXPECT_NE(grey, own.get());
    EXPECT_EQ(&hidden.GetMaterial(), grey); // inactive children too
    EXPECT_TRUE(grey->IsKeywordEnabled(kGrey));
    EXPECT_FLOAT_EQ(grey->GetFloat("_Progress"), 0.25f);
    // A material assigned by the user keeps its own shader when turned grey, unlike the default
    // material in the test above.
    EXPECT_EQ(grey->GetShader(), own->GetShader());
    EXPECT_EQ(UIModule::GetGreySwitchMaterial(own.get()), grey);

    // Here the way back leads to the very material that was assigned, for the active window and
    // the inactive child alike.
    UIModule::SetObjectGray(&window, 0);
    EXPECT_EQ(&top.GetMaterial(), own.get());
    EXPECT_EQ(&hidden.GetMaterial(), own.get());
    // The flag is the state wanted. A normal material asked for normal gives null, while the same
    // material asked for grey gives its existing twin.
    EXPECT_EQ(UIModule::getGrayMaterial(own.get(), false), nullptr); // nothing to switch
    EXPECT_EQ(UIModule::getGrayMaterial(own.get(), true), grey);
}

TEST_F(UIGreySwitchTest, ScriptsSwitchImagesThroughTheWindowManager) {
    const BoundLuaState lua;
    Image& image = NewImage("Icon");
    lua_State* L = lua.L();
    // Pushes the image onto the Lua stack, and setting the global takes it off again, so the chunk
    // starts with the stack as it was.
    Engine::LuaPushEngine<Image>(L, &image);
    lua_setglobal(L, "img");
    // The script turns the image grey, fetches the normal twin, and checks that asking for grey on
    // a grey material gives nil. It then switches back through the game object and returns whether
    // the image now has that same twin.
    const char* chunk = R"(
        local M = Quern.UI.UIModule
        M.SetImageGrey(img, 1)
        local grey = img.material
        assert(grey:IsKeywordEnabled("MAKE_COLOR_GRAY"))
        local normal = M.GetGreySwitchMaterial(grey)
        assert(normal ~= nil and not normal:IsKeywordEnabled("MAKE_COLOR_GRAY"))
        assert(M.getGrayMaterial(grey, true) == nil)
        M.SetObjectGray(img.gameObject, 0)
        return img.material == normal
    )";
    // Zero means the chunk ran. After an error, such as a failed assert in the chunk, the top of
    // the stack holds the message, which is printed here.
    ASSERT_EQ(luaL_dostring(L, chunk), 0) << lua_tostring(L, -1);
    EXPECT_TRUE(lua_toboolean(L, -1));
    // Removes the chunk's result so that the stack is left balanced.
    lua_pop(L, 1);
}

} // namespace
