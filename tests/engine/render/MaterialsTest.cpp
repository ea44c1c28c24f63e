/*
 * Checks how material values are stored and looked up, and when a renderer works on its own copy
 * of a material. The first test goes through property ids, keywords, defaults and copying between
 * materials. The second gives one shared material to several renderers, then writes through one
 * renderer's copy and through a property block, checking each time that the shared material is
 * unchanged.
 */
#include "RenderFixture.h"
#include "engine/assets/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"

using namespace Engine;

namespace {

class MaterialsTest : public RenderFixture {};

} // namespace

TEST_F(MaterialsTest, PropertyIdsAndKeywordsAreStable) {
    const int tint = Shader::PropertyToID("_DayNightTintInv");
    EXPECT_EQ(Shader::PropertyToID("_DayNightTintInv"), tint);
    EXPECT_NE(Shader::PropertyToID("_WindParams"), tint);
    EXPECT_EQ(PropertyId::NameOf(tint), "_DayNightTintInv");
    // An id that was never handed out yields an empty name instead of an error.
    EXPECT_EQ(PropertyId::NameOf(-7), "");

    auto m = std::make_shared<Material>(Shader::Find("Diffuse"));
    m->SetColor(tint, Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m->GetColor("_DayNightTintInv"), Color(0.5f, 0.25f, 1, 1)) << "name and id reach one value";
    m->SetFloatArray("_BlurWeight", {1, 2, 3});
    EXPECT_EQ(m->GetFloatArray("_BlurWeight").size(), 3u);
    m->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(m->MainTextureOffset(), (Material::Vector2{0.5f, 0}));
    // Reading a property nobody set gives zeros, so callers need no check beforehand.
    EXPECT_EQ(m->GetVector("_Unset"), (Vector4{0, 0, 0, 0}));
    EXPECT_EQ(m->RenderQueue(), 2000) << "the shader's queue until one is set";

    m->EnableKeyword("QUALITY_HIGH");
    m->EnableKeyword("DAYNIGHT_OFF");
    m->EnableKeyword("QUALITY_HIGH");
    // The keyword enabled twice is listed once, and the list is alphabetical although QUALITY_HIGH
    // was enabled first.
    EXPECT_EQ(m->ShaderKeywords(), (std::vector<std::string>{"DAYNIGHT_OFF", "QUALITY_HIGH"}));
    m->DisableKeyword("QUALITY_HIGH");
    // Disabling a keyword that was never enabled has no effect.
    m->DisableKeyword("NEVER_SET");
    EXPECT_FALSE(m->IsKeywordEnabled("QUALITY_HIGH"));
    Shader::EnableKeyword("_RECOLOR_ON");
    EXPECT_TRUE(Shader::IsKeywordEnabled("_RECOLOR_ON"));
    EXPECT_FALSE(m->IsKeywordEnabled("_RECOLOR_ON")) << "global keywords are apart from a material's";
    Shader::SetGlobalVector("_WindParams", {1, 0, 0, 1});
    EXPECT_EQ(Shader::GetGlobalVector(Shader::PropertyToID("_WindParams")), (Vector4{1, 0, 0, 1}));

    // Copying properties takes values and keywords, not the shader.
    auto other = std::make_shared<Material>(Shader::Find("UI/Default"));
    other->CopyPropertiesFromMaterial(*m);
    EXPECT_EQ(other->GetShader()->Name(), "UI/Default");
    EXPECT_TRUE(other->IsKeywordEnabled("DAYNIGHT_OFF"));
    EXPECT_EQ(other->GetColor(tint), Color(0.5f, 0.25f, 1, 1));

    // Nobody registered this name: no shader, and a material made from none still works.
    EXPECT_EQ(Shader::Find("Hidden/BrixShader/ImageEffect/GaussianBlur"), nullptr);
    Material orphan(nullptr);
    EXPECT_FALSE(orphan.HasProperty("_MainTex"));
    EXPECT_EQ(orphan.PassCount(), 1);
    // Without a shader there is no queue to fall back on, hence -1 where the Diffuse material
    // above gave 2000.
    EXPECT_EQ(orphan.RenderQueue(), -1);
}

TEST_F(MaterialsTest, OwnCopiesMadeOncePerRendererAndSharedUntouched) {
    auto shared = std::make_shared<Material>(Shader::Find("Diffuse"));
    shared->SetName("Water");
    shared->SetFloat("_Speed", 1);
    GameObject& go = GameObject::Create("a");
    auto& a = go.AddComponent<MeshRenderer>();
    auto& b = GameObject::Create("b").AddComponent<ParticleSystemRenderer>();
    // The empty second slot shows that copying the first material leaves the other slots as they
    // are.
    a.SetSharedMaterials({shared.get(), nullptr});
    b.SetSharedMaterial(shared.get());

    // The first call makes the copy and puts it in slot 0; later calls find it there and return
    // the same pointer.
    Material* own = a.GetMaterial();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(own->Name(), "Water (Instance)");
    EXPECT_EQ(a.GetMaterial(), own) << "made once";
    EXPECT_EQ(a.Materials(), (std::vector<Material*>{own, nullptr}));
    EXPECT_EQ(a.SharedMaterial(), own) << "the copy takes the shared slot";
    own->SetFloat("_Speed", 5);
    EXPECT_EQ(shared->GetFloat("_Speed"), 1);
    EXPECT_EQ(b.SharedMaterial(), shared.get());
    EXPECT_NE(b.GetMaterial(), own) << "each renderer its own copy";

    // A property block overrides without copying.
    MaterialPropertyBlock block;
    block.SetFloat("_Speed", 9);
    auto& c = GameObject::Create("c").AddComponent<MeshRenderer>();
    c.SetSharedMaterial(shared.get());
    c.SetPropertyBlock(block);
    MaterialPropertyBlock read;
    c.GetPropertyBlock(read);
    EXPECT_EQ(read.GetFloat("_Speed"), 9);
    EXPECT_EQ(c.SharedMaterial(), shared.get());
    read.Clear();
    // Setting an empty block removes the override, so there is no separate call for that.
    c.SetPropertyBlock(read);
    EXPECT_FALSE(c.HasPropertyBlock());
}
