/*
 * Tests what a loaded model does once it is on screen: animator parameters, sound and effect
 * events, shadows, materials, recolouring, look-at, part scaling and replacement. ModelFactory
 * loads a knight and returns an id; the tests reach its ModelAux, body and cape through that id,
 * act on them, run frames where loading, animation or destruction needs them, and read the engine
 * objects back. Factories, the audio hub and time are global, so fixture set-up and tear-down
 * order matters. The last parts run Lua cases against the same fixture and put the knight under a
 * CharacterAux.
 */
#include "entity/ModelAux.h"

#include "engine/anim/Animator.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/AnimationFactory.h"
#include "entity/BattleAux.h"
#include "entity/ChannelMixingComponent.h"
#include "entity/ChannelMixingConfig.h"
#include "entity/CharacterAux.h"
#include "entity/HeadLook.h"
#include "entity/IKLookAt.h"
#include "entity/ModelFactory.h"
#include "entity/ModelQualityHelper.h"
#include "entity/RecolorHelper.h"
#include "entity/RecolorManager.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "kits/TemplatePool.h"
#include "support/BoundLuaState.h"
#include "support/LogCapture.h"
#include "support/LuaCases.h"
#include "support/ServicesFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

// The model component over a knight template packed by our packer: an animator with an override
// controller, an avatar with a head bone, a skinned body and a skinned cape part.

namespace {

using BrixFramework::ModelAux;
using Engine::GameObject;
using Engine::Material;
using Engine::SkinnedMeshRenderer;
using Quern::Entity::ModelFactory;

const std::filesystem::path kFixture =
    std::filesystem::path(SALTMARCH_TEST_DIR) / "entity" / "fixtures" / "content";

class ModelAuxTest : public ServicesFixture {
protected:
    // Adds the knight, its parts and the other fixture assets to the source tree before it is
    // packed, so that they load by path like ordinary content.
    void WriteMoreContent(const std::filesystem::path& source) override {
        std::filesystem::copy(kFixture / "assets", source, std::filesystem::copy_options::recursive);
    }

    // The shaders are registered before the base fixture starts its services, so a material loaded
    // from the content can find its shader by name. The `shaders` member keeps them alive, since
    // Register is handed only a reference.
    void SetUp() override {
        for (const char* name :
             {"BrixShader/Character/CharacterBody", "BrixShader/Character/CharacterXRay", "Legacy/Plain"}) {
            auto shader = std::make_shared<Engine::Shader>();
            shader->SetName(name);
            shader->properties = {"Quality", "_MainTex"};
            Engine::Shader::Register(*shader);
            shaders.push_back(shader);
        }
        ServicesFixture::SetUp();
        ModelFactory::Instance = std::make_shared<ModelFactory>();
        BrixFramework::AudioHub::Init("Audios/missing-root.prefab");
        // With synchronous loading a sound shows up in the source's events as soon as it is fired;
        // the sound test reads them without running a frame.
        BrixFramework::AudioHub::LoadAudioSync = true;
    }

    // The clip loaders are held in static state, so they are released while the services
    // underneath still exist.
    void TearDown() override {
        Quern::Entity::AnimationFactory::ReleaseRuntimeAnimation();
        ServicesFixture::TearDown();
    }

    // A knight with its cape part, loaded at once; hidden when `show` is false.
    int Knight(bool show = true) {
        return ModelFactory::CreateModelReal("Models/knight", "", {{"body", "Models/cape"}},
                                             Quern::LoaderMode::Sync, {}, show);
    }
    // Dereferences without a check: the id must belong to a model whose object carries a ModelAux.
    ModelAux& Aux(int id) { return *ModelFactory::GetModelObject(id)->GetComponent<ModelAux>(); }
    SkinnedMeshRenderer& Body(int id) {
        return *ModelFactory::GetModelObject(id)
                    ->GetTransform()
                    .Find("Body")
                    ->GetGameObject()
                    .GetComponent<SkinnedMeshRenderer>();
    }
    // "body" here is the name of the part slot the cape was loaded into. It is not the knight's
    // own "Body" child, which Body() returns.
    SkinnedMeshRenderer& Cape(int id) {
        return *ModelFactory::GetModelPartNodes(id, "body").front()->GetComponent<SkinnedMeshRenderer>();
    }
    // Sends an animation event straight to the object's named handlers, so a test needs no clip
    // that contains the event.
    static void Fire(GameObject& go, const std::string& name, std::string text = {}, int number = 0) {
        Engine::AnimationEvent e;
        e.functionName = name;
        e.stringParameter = std::move(text);
        e.intParameter = number;
        Engine::NamedHandlers::Send(go, e);
    }
    // Runs the player loop n times. One frame is 1/30 s, as the head-turn test asserts, which is
    // how frame counts below turn into seconds.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::PlayerLoop::RunFrame();
        }
    }

    std::vector<std::shared_ptr<Engine::Shader>> shaders;
};

TEST_F(ModelAuxTest, GuardedParametersWaitForTheAnimatorAndPlaysReadLayerZero) {
    // Created hidden, so the animator exists and has its controller but is not initialised yet.
    const int id = Knight(false);
    ModelAux& aux = Aux(id);
    ASSERT_NE(aux.GetAnimator(), nullptr);
    ASSERT_NE(aux.GetAnimator()->GetRuntimeAnimatorController(), nullptr);
    EXPECT_EQ(aux.ModelId(), id);
    EXPECT_EQ(aux.GetGameObject().Layer(), LuaEngine::GameConst::PlayerLayer) << "the root only";
    EXPECT_FALSE(aux.SetFloatParam("speed", 2)) << "the animator of a hidden model is not initialised";
    EXPECT_FALSE(aux.HasParam("speed"));
    // Frames alone do not help while the object is inactive. It takes activation and then a frame
    // before parameters can be read or set.
    Frames(2);
    EXPECT_FALSE(aux.SetFloatParam("speed", 2));
    aux.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(aux.ParamList(), (std::vector<std::string>{"ToWalk", "toIdle", "speed", "combo"}));
    EXPECT_TRUE(aux.SetFloatParam("speed", 2));
    EXPECT_FLOAT_EQ(aux.GetFloatParam("speed"), 2);
    EXPECT_TRUE(aux.SetIntParam("combo", 3));
    EXPECT_EQ(aux.GetIntParam("combo"), 3);
    // An unknown parameter is refused with false, and reading it gives the default value.
    EXPECT_FALSE(aux.SetBoolParam("missing", true));
    EXPECT_FALSE(aux.GetBoolParam("missing"));

    Engine::Animator& animator = *aux.GetAnimator();
    // Idle lasts 1 second, so 0.3 s on top of the frame already run puts its normalized time above
    // 0.3. That makes a restart, which would go back to 0, visible below.
    animator.Update(0.3f);
    const float played = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_GT(played, 0.3f);
    aux.PlayAnimatorIfNot("Idle");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, played) << "not restarted";
    EXPECT_FLOAT_EQ(aux.GetAnimationLength("Idle"), 1);
    EXPECT_FLOAT_EQ(aux.GetAnimationLength("Walk"), 0) << "not the current state";
    // Walk is not the current state, so this call does start it, from time 0. GetAnimationLength
    // then answers for Walk, because it reads the state playing on layer 0.
    aux.PlayAnimatorIfNot("Walk");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FLOAT_EQ(aux.GetAnimationLength("Walk"), 0.5f);

    // A mode other than the one SetAnimatorNoCulling sets, so the reset has to bring back a
    // remembered value.
    animator.cullingMode = Engine::AnimatorCullingMode::CullCompletely;
    aux.SetAnimatorNoCulling();
    EXPECT_EQ(animator.cullingMode, Engine::AnimatorCullingMode::AlwaysAnimate);
    aux.ResetCullingMode();
    EXPECT_EQ(animator.cullingMode, Engine::AnimatorCullingMode::CullCompletely);
}

TEST_F(ModelAuxTest, SoundEventsGoThroughTheAudioHub) {
    using BrixFramework::AudioHub;
    // The groups for vocal event 3: gender 1 plays from 31 and gender 0 from 30, so in these cases
    // the event number is followed by the gender as last digit.
    AudioHub::initAudioGroups(31, {"Audios/SFX/UI/click.wav"}, {"1"});
    AudioHub::initAudioGroups(30, {"Audios/SFX/UI/open.wav"}, {"1"});
    const int id = Knight();
    GameObject& model = *ModelFactory::GetModelObject(id);
    Engine::AudioSource& sfx = *AudioHub::Instance().SFXSource;
    auto last = [&sfx] { return sfx.Events().empty() ? std::string() : sfx.Events().back().clip; };

    Fire(model, "footstep");
    EXPECT_EQ(sfx.OneShotCount(), 0) << "no foot-step clips yet";
    Fire(model, "vocal", {}, 3);
    EXPECT_EQ(last(), "Audios/SFX/UI/click.wav") << "gender 1 after Init: group 31";
    Aux(id).SetVoiceGender(-1);
    EXPECT_EQ(Aux(id).VoiceGender(), 1) << "negative genders are ignored";
    Aux(id).SetVoiceGender(0);
    Fire(model, "vocal", {}, 3);
    EXPECT_EQ(last(), "Audios/SFX/UI/open.wav") << "group 30";
    Fire(model, "audio", "Audios/SFX/UI/alarm.wav");
    EXPECT_EQ(last(), "Audios/SFX/UI/alarm.wav");
    // The count stays at 3, for the two vocals and the alarm: neither the attack event nor the
    // earlier footstep had a clip to play.
    Fire(model, "atk", {}, 1);
    EXPECT_EQ(sfx.OneShotCount(), 3);
}

TEST_F(ModelAuxTest, EffectEventWithoutScriptSpawnsPlacesAndPlays) {
    GameObject& model = *ModelFactory::GetModelObject(Knight());
    // An event with an empty path must spawn nothing, which is why exactly one effect is expected
    // below.
    Fire(model, "effect", "");
    Fire(model, "effect", "Effects/Spark.prefab");
    Kits::TemplatePool* pool = nullptr;
    // The effect is loaded over several frames and its pool does not exist at first, so the loop
    // polls until something has spawned. The limit of 20 frames makes a failed load end in an
    // assertion instead of a hang.
    for (int i = 0; i < 20 && (pool == nullptr || pool->spawned.empty()); ++i) {
        Frames(1);
        pool = BrixFramework::EffectFactory::FindPool("Effects/Spark.prefab");
    }
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->spawned.size(), 1u);
    auto* effect = pool->spawned.front()->GetGameObject().GetComponent<BrixFramework::EffectController>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->turnOn);
}

TEST_F(ModelAuxTest, ShadowOutcomeForEveryQualityAndModel) {
    struct Case {
        EntityShadow shadow;
        bool local;
        bool cast;
        bool blob;
    };
    // In no row are `cast` and `blob` both true: a model has a real shadow, a blob or neither. The
    // two Player levels treat the local player differently from other models, while the remaining
    // levels give both the same outcome.
    const Case cases[] = {
        {EntityShadow::None, true, false, false},        {EntityShadow::None, false, false, false},
        {EntityShadow::PlayerFake, true, false, true},   {EntityShadow::PlayerFake, false, false, false},
        {EntityShadow::AllFake, true, false, true},      {EntityShadow::AllFake, false, false, true},
        {EntityShadow::PlayerShadow, true, true, false}, {EntityShadow::PlayerShadow, false, false, true},
        {EntityShadow::AllShadow, true, true, false},    {EntityShadow::AllShadow, false, true, false},
    };
    const int id = Knight();
    ModelAux& aux = Aux(id);
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: the enum value times ten, plus 1
        // for the local player.
        SCOPED_TRACE(static_cast<int>(c.shadow) * 10 + (c.local ? 1 : 0));
        // Set before the quality, because the outcome of SetShadowQuality depends on this flag.
        aux.SetIsLocalPlayer(c.local);
        aux.SetShadowQuality(&aux.GetGameObject(), c.shadow);
        EXPECT_EQ(aux.shadowMode, c.cast ? Engine::ShadowCastingMode::On : Engine::ShadowCastingMode::Off);
        EXPECT_EQ(Body(id).shadowCastingMode, aux.shadowMode);
        EXPECT_EQ(aux.IfUseFakeShadow(c.shadow), c.blob);
    }

    // Starts from a real shadow so that the switch to ShadowsOnly and back to On can be seen. With
    // None there is no shadow to switch, and the renderer has to stay Off.
    aux.SetShadowQuality(&aux.GetGameObject(), EntityShadow::AllShadow);
    aux.SetPlayerShadowOnly();
    EXPECT_EQ(Body(id).shadowCastingMode, Engine::ShadowCastingMode::ShadowsOnly) << "on the player layer";
    aux.ResetPlayerShadowType();
    EXPECT_EQ(Body(id).shadowCastingMode, Engine::ShadowCastingMode::On);
    aux.SetShadowQuality(&aux.GetGameObject(), EntityShadow::None);
    aux.SetPlayerShadowOnly();
    EXPECT_EQ(Body(id).shadowCastingMode, Engine::ShadowCastingMode::Off) << "shadow mode Off: unchanged";

    // The blob, sized from the model: (0.6 + 0.4) / 2 over (2 + 2) / 4.
    aux.EnableFakeShadow(true);
    Engine::Transform* blob = aux.GetTransform().Find("fakeShadow");
    ASSERT_NE(blob, nullptr);
    EXPECT_NEAR(blob->LocalScale().x, 0.5f, 1e-5);
    aux.EnableFakeShadow(false);
    // The blob leaves the hierarchy when the frame destroys it, so Find is called after one.
    Frames(1);
    EXPECT_EQ(aux.GetTransform().Find("fakeShadow"), nullptr);
}

TEST_F(ModelAuxTest, QualityKeepsTheLocalPlayerOnItsOwnCopies) {
    const int player = Knight();
    const int other = Knight();
    // Both knights come from one template and share this material. The pointer is taken before any
    // quality call, so the later checks can tell whether a change reached the shared asset.
    Material* shared = Body(other).SharedMaterial();
    Aux(player).SetIsLocalPlayer(true);
    Aux(player).SetShaderQuality(&Aux(player).GetGameObject(), EntityShader::Basic);
    Aux(other).SetShaderQuality(&Aux(other).GetGameObject(), EntityShader::Basic);
    // Read again after the call, because SetIsLocalPlayer and the quality change gave the renderer
    // another material.
    Material* own = Body(player).SharedMaterial();
    ASSERT_NE(own, shared) << "the local player works on its own copy";
    EXPECT_FLOAT_EQ(own->GetFloat("Quality"), 0);
    EXPECT_FALSE(own->IsKeywordEnabled("QUALITY_LOW"));
    // Basic on the other knight writes to the shared material: Quality becomes 1 and QUALITY_LOW
    // goes on. The player's copy keeps 0 and no keyword, so the lower level does not reach the
    // local player.
    EXPECT_FLOAT_EQ(shared->GetFloat("Quality"), 1);
    EXPECT_TRUE(shared->IsKeywordEnabled("QUALITY_LOW"));
    EXPECT_TRUE(Aux(player).isMatInstanced());
    EXPECT_FALSE(Aux(other).isMatInstanced());
    // The level keywords exclude each other: switching to PBR turns QUALITY_HIGH on and must turn
    // QUALITY_LOW off.
    Aux(other).SetShaderQuality(&Aux(other).GetGameObject(), EntityShader::PBR);
    EXPECT_TRUE(shared->IsKeywordEnabled("QUALITY_HIGH"));
    EXPECT_FALSE(shared->IsKeywordEnabled("QUALITY_LOW"));

    Aux(other).SetShaderLodHigh();
    // The material is fetched anew, since raising the shader level may have given the renderer a
    // different one.
    Material* copy = Body(other).SharedMaterial();
    EXPECT_TRUE(copy->IsKeywordEnabled("DAYNIGHT_OFF"));
    Aux(other).SetShaderQuality(&Aux(other).GetGameObject(), EntityShader::Basic);
    EXPECT_TRUE(copy->IsKeywordEnabled("QUALITY_HIGH")) << "a high shader level ignores quality";
}

TEST_F(ModelAuxTest, QualityHelperSwitchesItsOwnCopiesFromTheGraphicsLevel) {
    const int id = Knight();
    Material* shared = Body(id).SharedMaterial();
    // The level is set before the helper is added: no frame runs between AddComponent and the
    // checks, so the helper has to read it while being added.
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityFast);
    Aux(id).GetGameObject().AddComponent<BrixFramework::ModelQualityHelper>();
    Material* own = Body(id).SharedMaterial();
    EXPECT_NE(own, shared) << "always the renderer's own copy";
    EXPECT_TRUE(own->IsKeywordEnabled("QUALITY_LOW"));
    EXPECT_FLOAT_EQ(own->GetFloat("Quality"), 1);
    EXPECT_FALSE(shared->IsKeywordEnabled("QUALITY_LOW"));
}

TEST_F(ModelAuxTest, XRayIsAddedOnceAndRemovedForANonCharacterMaterial) {
    const int id = Knight();
    ModelAux& aux = Aux(id);
    // Counts X-ray material slots over the skinned renderers below the model, inactive ones
    // included. Slots can be empty, hence the null test before the shader's name is read.
    auto xrays = [&] {
        int n = 0;
        for (SkinnedMeshRenderer* r :
             aux.GetGameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
            for (const auto& m : r->SharedMaterials()) {
                n += m && m->GetShader()->Name() == "BrixShader/Character/CharacterXRay" ? 1 : 0;
            }
        }
        return n;
    };
    aux.SetIsEnabledXRay(true);
    // The second call must add nothing; a count of 4 would mean that the materials were stacked.
    aux.SetIsEnabledXRay(true);
    EXPECT_EQ(xrays(), 2) << "one on the body, one on the cape";
    // SetMaterials takes raw pointers, so this shared pointer keeps the material alive while the
    // cape uses it.
    auto plain = std::make_shared<Material>(Engine::Shader::Find("Legacy/Plain"));
    std::vector<Material*> list = Cape(id).Materials();
    list.push_back(plain.get());
    Cape(id).SetMaterials(list);
    // The plain material sits on the cape alone, yet the count falls to 0: one foreign material
    // takes the X-ray off the body as well.
    aux.CheckXRayRenderEffect();
    EXPECT_EQ(xrays(), 0) << "a material outside the character shaders takes the X-ray off";
}

TEST_F(ModelAuxTest, RecoveryPutsBackTheMaterialsFromBeforeTheFirstAddition) {
    const int id = Knight();
    ModelAux& aux = Aux(id);
    const std::string before = Cape(id).SharedMaterial()->Name();
    aux.AddMaterial(id, "body", "mat/Glow.mat");
    aux.AddMaterial(id, "body", "mat/Rim.mat");
    // A material that cannot be loaded and a part the model lacks are both ignored. The cape ends
    // up with its own material plus Glow and Rim, which makes 3.
    aux.AddMaterial(id, "body", "mat/none.mat");
    aux.AddMaterial(id, "face", "mat/Glow.mat");
    ASSERT_EQ(Cape(id).SharedMaterials().size(), 3u);
    EXPECT_EQ(Cape(id).SharedMaterials()[2]->Name(), "Rim");
    aux.RecoverMaterials(0);
    ASSERT_EQ(Cape(id).SharedMaterials().size(), 1u);
    // The recovered material is an instance carrying the original's name, which the added suffix
    // shows, so the model still counts as having its own materials.
    EXPECT_EQ(Cape(id).SharedMaterial()->Name(), before + " (Instance)");
    EXPECT_TRUE(aux.isMatInstanced());

    aux.HideModel(true);
    EXPECT_FALSE(Body(id).IsEnabled());
    aux.ReshowModel();
    EXPECT_TRUE(Body(id).IsEnabled());
    EXPECT_NEAR(aux.GetModelHeight(), 0.6f, 1e-5) << "the x of the longest diagonal";
}

TEST_F(ModelAuxTest, RecolourTableReadsDefensively) {
    // Two records share id 3, the bare 5 is not an object, and id 4 has nothing but its id. What
    // remains is two entries, for 3 and 4, with defaults for the fields a record leaves out.
    const auto table = BrixFramework::RecolorManager::Parse(
        R"({"data": [{"ConfigId": 3, "TintBytes": [1, 999], "ParamArray": [1234, -5, 40000]},
                     {"ConfigId": 3, "MaskPath": "m", "ParamArray": [7]}, 5, {"ConfigId": 4}]})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 2u);
    const BrixFramework::ChannelMixingParam& later = table->at(3);
    EXPECT_EQ(later.MaskPath, "m") << "the later record of an id wins";
    EXPECT_EQ(later.ParamArray[0], 7);
    // Values are thousandths, 16 to a matrix, stored column by column. Entry 5 is row 1 of column
    // 1, and 127 = 7 * 16 + 15 is the last diagonal cell of the eighth matrix; 1000 in both stands
    // for 1.
    EXPECT_EQ(later.ParamArray[5], 1000) << "missing entries keep the identity";
    EXPECT_EQ(later.ParamArray[127], 1000);
    EXPECT_EQ(table->at(4).TintBytes[3], 255);
    // A top-level array and text that is not JSON both give no table at all, rather than an empty
    // one.
    EXPECT_FALSE(BrixFramework::RecolorManager::Parse("[1, 2]"));
    EXPECT_FALSE(BrixFramework::RecolorManager::Parse("{not json"));

    BrixFramework::ChannelMixingParam param;
    param.TintBytes = {255, 128, 0, 255};
    param.ParamArray[1] = -1;
    BrixFramework::ChannelMixingConfig config(param);
    EXPECT_TRUE(config.initFromParam);
    // The byte 128 becomes 128 / 255 = 0.50196.
    EXPECT_NEAR(config.TintColor.g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(config.MaskParams[0].ParamMatrix.m[1][0], -0.001f) << "entry 1 is row 1 of column 0";
    // The copy does not keep the flag, so a configuration edited from a copy is not taken for one
    // read from the table.
    BrixFramework::ChannelMixingConfig edited(config);
    EXPECT_FALSE(edited.initFromParam);
    struct Case {
        float value;
        std::int16_t stored;
    };
    // Export multiplies by 1000, drops the fraction towards zero and clamps to 16 bits: 1.2345
    // gives 1234.5 and then 1234, -0.0009 gives 0, and 40 would be 40000 but stops at 32767.
    for (const Case c :
         {Case{1.2345f, 1234}, {-0.0009f, 0}, {40.0f, 32767}, {-40.0f, -32768}, {-1.5f, -1500}}) {
        edited.MaskParams[2].ParamMatrix.m[0][3] = c.value;
        // Index 16 * 2 + 12 is matrix 2, column 3, row 0, which matches m[0][3] set above.
        EXPECT_EQ(edited.ExportToRuntime().ParamArray[16 * 2 + 12], c.stored) << c.value;
    }
    edited.TintColor = {2, -1, 0.5f, 1};
    // Tint channels are clamped to 0..1 before scaling: 2 becomes 255 and -1 becomes 0. Half of
    // 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(edited.ExportToRuntime().TintBytes, (std::array<std::uint8_t, 4>{255, 0, 127, 255}));
    EXPECT_EQ(BrixFramework::ChannelMixingComponent::GetColorOfMaskIndex(3), Engine::Color(1, 1, 0, 1));
    EXPECT_EQ(BrixFramework::ChannelMixingComponent::GetColorOfMaskIndex(7), Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(BrixFramework::ChannelMixingComponent::GetColorOfMaskIndex(-1), Engine::Color(1, 1, 1, 1));
}

TEST_F(ModelAuxTest, RecolouringAPartFromThePackedTable) {
    using BrixFramework::ChannelMixingComponent;
    using BrixFramework::RecolorHelper;
    const int id = Knight();
    EXPECT_EQ(RecolorHelper::GetConfigTintColor(12), Engine::Color(1, 128 / 255.0f, 0, 1));
    // An unknown id gives a white tint but makes ApplyRecoloration fail, as a missing part does.
    EXPECT_EQ(RecolorHelper::GetConfigTintColor(99), Engine::Color(1, 1, 1, 1));
    EXPECT_FALSE(RecolorHelper::ApplyRecoloration(id, "body", 99));
    EXPECT_FALSE(RecolorHelper::ApplyRecoloration(id, "face", 12));
    ASSERT_TRUE(RecolorHelper::ApplyRecoloration(id, "body", 12));
    // The component sits on the renderer's own object, here the cape, not on the model's root.
    auto* mixing = Cape(id).GetGameObject().GetComponent<ChannelMixingComponent>();
    ASSERT_NE(mixing, nullptr);
    Material* active = mixing->ActiveMaterial();
    ASSERT_EQ(active, Cape(id).SharedMaterial()) << "the model's own copy";
    EXPECT_NE(active->Name().find("(Recolored)"), std::string::npos);
    EXPECT_TRUE(active->IsKeywordEnabled("_RECOLOR_ON"));
    EXPECT_TRUE(Aux(id).isMatInstanced());
    // The table's 1234 thousandths arrive in the material as 1.234.
    EXPECT_FLOAT_EQ(active->GetMatrixArray("_MixingMatrices").at(0).m[0][0], 1.234f);
    Engine::Texture* firstMask = mixing->MaskTexture();
    ASSERT_NE(firstMask, nullptr);
    EXPECT_EQ(active->GetTexture("_RecolorMask"), firstMask);

    // Applying a second configuration reuses the component and its material: `mixing` and `active`
    // are not fetched again, and both show the new values. 32.767 is the largest value a 16-bit
    // entry in thousandths can hold.
    ASSERT_TRUE(RecolorHelper::ApplyRecoloration(id, "body", 7));
    EXPECT_NE(mixing->MaskTexture(), firstMask) << "another configuration's mask replaces the first";
    EXPECT_EQ(active->GetMatrixArray("_MixingMatrices").at(0).m[0][0], 32.767f);

    // Disabling the component switches the recolouring off through the keyword and leaves the
    // component in place; removal below takes the component away too.
    mixing->SetEnabled(false);
    EXPECT_FALSE(active->IsKeywordEnabled("_RECOLOR_ON"));
    mixing->SetEnabled(true);
    EXPECT_TRUE(active->IsKeywordEnabled("_RECOLOR_ON"));
    RecolorHelper::RemoveRecoloration(id, "body");
    // Gone without a frame in between, so the removal does not wait for deferred destruction.
    EXPECT_EQ(Cape(id).GetGameObject().GetComponent<ChannelMixingComponent>(), nullptr);
    EXPECT_FALSE(active->IsKeywordEnabled("_RECOLOR_ON"));
}

TEST_F(ModelAuxTest, SecondaryNodesTakeTheConfigurationOfTheirDigit) {
    using BrixFramework::ChannelMixingComponent;
    const int id = ModelFactory::CreateModelReal("Models/knight", "", {{"body", "Models/cloak"}},
                                                 Quern::LoaderMode::Sync, {}, true);
    const std::vector<GameObject*> nodes = ModelFactory::GetModelPartNodes(id, "body");
    ASSERT_EQ(nodes.size(), 4u) << "the clone and its three skinned pieces";
    ASSERT_TRUE(BrixFramework::RecolorHelper::ApplyRecoloration(id, "body", 12));
    // Returns -1 both for a node without the component and for a component without a
    // configuration.
    auto config = [&nodes](size_t i) {
        auto* c = nodes[i]->GetComponent<ChannelMixingComponent>();
        return c != nullptr && c->MixingConfig() != nullptr ? c->MixingConfig()->ConfigId : -1;
    };
    EXPECT_EQ(config(0), 12);
    // A secondary node's id is the requested one with the node's position appended as a digit: 12
    // and node 1 give 121. Node 2 would need 122, which the table lacks.
    EXPECT_EQ(config(1), 121);
    EXPECT_EQ(config(2), -1) << "no configuration 122: unchanged";
    EXPECT_EQ(config(3), -1) << "an inactive secondary node is skipped";
}

TEST_F(ModelAuxTest, ClipSetsLoadOncePerUrlAndSwapsReachEverySharer) {
    using Quern::Entity::AnimationFactory;
    std::vector<std::string> got;
    auto record = [&got](Engine::AnimationClip* clip) { got.push_back(clip->Name()); };
    // Three requests for one url while it is still loading share a single loader and wait on it.
    // Nothing is called back until frames run; then the answers come in request order, and the
    // unknown clip "none" gets no call.
    AnimationFactory::GetAnimationClip("anim/Extra.anim", "dance", Quern::LoaderMode::Async, record);
    AnimationFactory::GetAnimationClip("anim/Extra.anim", "bow", Quern::LoaderMode::Async, record);
    AnimationFactory::GetAnimationClip("anim/Extra.anim", "none", Quern::LoaderMode::Async, record);
    EXPECT_EQ(AnimationFactory::animLoaderDict.size(), 1u);
    EXPECT_TRUE(got.empty());
    Frames(5);
    EXPECT_EQ(got, (std::vector<std::string>{"dance", "bow"}));
    AnimationFactory::GetAnimationClip("anim/Extra.anim", "bow", Quern::LoaderMode::Async, record);
    EXPECT_EQ(got.size(), 3u) << "a loaded set calls back inside the call";
    // The url differs in case alone, and that is enough for a second loader entry.
    AnimationFactory::GetAnimationClip("anim/EXTRA.anim", "bow", Quern::LoaderMode::Sync, record);
    EXPECT_EQ(AnimationFactory::animLoaderDict.size(), 2u) << "keyed by the url as given";

    const int first = Knight();
    const int second = Knight();
    Engine::Animator& a = *Aux(first).GetAnimator();
    Engine::Animator& b = *Aux(second).GetAnimator();
    int refused = 0;
    AnimationFactory::ChangeAnimation(&a, "idle", "anim/Extra.anim", "dance", Quern::LoaderMode::Sync,
                                      [&refused] { ++refused; });
    // The callback reports a finished swap, so it stays silent when the animator has no override
    // controller to change.
    EXPECT_EQ(refused, 0) << "a plain controller is not changed";
    // One override controller is set on both animators, so a clip swapped through the first also
    // changes what the second plays. The local shared pointer holds it, as the setters get raw
    // pointers.
    auto shared = std::make_shared<Engine::AnimatorOverrideController>(a.GetRuntimeAnimatorController());
    a.SetRuntimeAnimatorController(shared.get());
    b.SetRuntimeAnimatorController(shared.get());
    int done = 0;
    AnimationFactory::ChangeAnimation(&a, "idle", "anim/Extra.anim", "dance", Quern::LoaderMode::Sync,
                                      [&done] { ++done; });
    EXPECT_EQ(done, 1);
    // Idle lasted 1 second before; "dance" lasts 2, so the length of the current state shows that
    // the swap took effect.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 2);
    EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo(0).length, 2) << "the sharer sees the swap";

    const int third = Knight();
    Engine::Animator& c = *Aux(third).GetAnimator();
    // Gives the third knight an override controller of its own, so its swap to "bow" (1.5 s)
    // leaves the 2 seconds of the sharers alone.
    Aux(third).AnimatorToOverride();
    EXPECT_EQ(c.GetRuntimeAnimatorController()->Name(), "runtimeController");
    AnimationFactory::ChangeAnimation(&c, "idle", "anim/Extra.anim", "bow", Quern::LoaderMode::Sync, {});
    EXPECT_FLOAT_EQ(c.GetCurrentAnimatorStateInfo(0).length, 1.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 2) << "its own override changes alone";

    AnimationFactory::ReleaseRuntimeAnimation();
    EXPECT_TRUE(AnimationFactory::animLoaderDict.empty());
}

TEST_F(ModelAuxTest, LookAtFollowsItsTargetAndLetsGoWithoutOne) {
    ModelAux& aux = Aux(Knight());
    auto& ik = aux.GetGameObject().AddComponent<BrixFramework::IKLookAt>();
    Frames(1);
    EXPECT_FLOAT_EQ(aux.GetAnimator()->LookAtWeights()[0], 0) << "no target";
    // The head bone as animated, then turned: 90 degrees to the side, clamped to 90 (clamp 0.5), shared
    // by 0.8 x 0.9.
    Engine::Transform& head = *aux.GetTransform().Find("Head");
    // The angle in degrees between the head's and the model's forward directions. Rounding can
    // push the dot product just past 1, where acos gives NaN, hence the clamp; 57.29578 converts
    // from radians.
    const auto headTurn = [&] {
        const float cosine = Engine::Vector3::Dot(head.Forward(), aux.GetTransform().Forward());
        return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
    };
    // Measured before there is a target. The animated pose may already turn the head, so the
    // expected angles below are counted from here.
    const float rest = headTurn();
    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({3, 4, 5});
    ik.lookTarget = &target.GetTransform();
    Frames(1);
    EXPECT_FLOAT_EQ(aux.GetAnimator()->LookAtWeights()[0], 0.8f);
    EXPECT_EQ(aux.GetAnimator()->LookAtPosition(), Engine::Vector3(3, 4, 5));

    target.GetTransform().SetPosition(head.Position() + Engine::Vector3{10, 0, 0});
    Frames(1);
    // 90 * 0.8 * 0.9 = 64.8 degrees on top of the resting angle.
    EXPECT_NEAR(headTurn(), rest + 90 * 0.8f * 0.9f, 0.5f);
    EXPECT_GT(head.Forward().x, 0) << "towards the target";
    // Slightly behind the shoulder on the other side: a little over 90 degrees, which the clamp
    // cuts to 90, so the turn has the same size with the opposite sign.
    target.GetTransform().SetPosition(head.Position() + Engine::Vector3{-10, 0, -0.01f});
    Frames(1);
    EXPECT_NEAR(headTurn(), rest + 90 * 0.8f * 0.9f, 0.5f) << "clamped behind the shoulder";
    EXPECT_LT(head.Forward().x, 0);
    // Without a target the head must return to the animated pose within a frame; turns that added
    // up from frame to frame would leave it off.
    ik.lookTarget = nullptr;
    Frames(1);
    EXPECT_NEAR(headTurn(), rest, 0.1f) << "back to the animated pose";

    aux.EnableIKLookAt(0);
    EXPECT_FALSE(ik.IsEnabled());
}

TEST_F(ModelAuxTest, HeadTurnsInBoundedStepsAndSwitchesOffOnceBack) {
    using BrixFramework::HeadLook;
    using Engine::Quaternion;
    // A frame has to run before DeltaTime holds the 1/30 s on which the expected steps rest.
    Frames(1);
    ASSERT_NEAR(Engine::Time::DeltaTime(), 1 / 30.0f, 1e-6);
    // A step is the smaller of a fifth of the remaining angle and speed times frame time. For 90
    // degrees a fifth is 18, above 100 / 30 = 3.33, so the speed decides; for 10 degrees a fifth
    // is 2, so the fifth does.
    const float far =
        Quaternion::Angle(Quaternion::Identity(), HeadLook::TurnHead({}, Quaternion::Euler(0, 90, 0), 100));
    EXPECT_NEAR(far, 100 / 30.0f, 1e-3) << "the speed bounds the step";
    const float near =
        Quaternion::Angle(Quaternion::Identity(), HeadLook::TurnHead({}, Quaternion::Euler(0, 10, 0), 100));
    EXPECT_NEAR(near, 2, 1e-3) << "a fifth of what is left";

    ModelAux& aux = Aux(Knight());
    GameObject& target = GameObject::Create("Target");
    // Level with the head, 90 degrees to the side.
    target.GetTransform().SetPosition(aux.GetTransform().Find("Head")->Position() +
                                      Engine::Vector3{10, 0, 0});
    auto& look = aux.GetGameObject().AddComponent<HeadLook>();
    look.SetLookAt(&target.GetTransform());
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(look.lookRot, Quaternion::Identity()), 100 / 30.0f, 1e-2);
    EXPECT_FLOAT_EQ(aux.GetAnimator()->LookAtWeights()[0], 0.8f);
    // Cancelling does not switch the component off at once. It turns back over several frames and
    // disables itself when done; the limit of 100 keeps the loop finite if it does not.
    look.CancelLookAt();
    int frames = 0;
    while (look.IsEnabled() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(look.IsEnabled());
    EXPECT_GT(frames, 1) << "it turns back first";
    EXPECT_FLOAT_EQ(aux.GetAnimator()->LookAtWeights()[0], 0);
}

TEST_F(ModelAuxTest, PartScalingCompoundsOnCopiesAndFreesTheEarlierOnes) {
    const int id = Knight();
    auto mesh = std::make_shared<Engine::Mesh>();
    Engine::Matrix4x4 pose = Engine::Matrix4x4::TRS({0, 1, 0}, Engine::Quaternion::Identity(), {1, 1, 1});
    // A known pose moved up by 1 makes the scaling of the translation visible as well as that of
    // the axes.
    mesh->bindposes = {pose};
    Cape(id).sharedMesh = mesh;
    // The model has no "face" part, so this must change nothing; otherwise the factor below would
    // not come out as 6.
    ModelFactory::ScaleModelPart(id, "face", 2);
    ModelFactory::ScaleModelPart(id, "body", 2);
    // The reference does not own the copy; it turns false once the mesh is destroyed, which the
    // last check uses.
    Engine::Ref<Engine::Mesh> first = Cape(id).sharedMesh;
    ModelFactory::ScaleModelPart(id, "body", 3);
    const Engine::Matrix4x4& scaled = Cape(id).sharedMesh->bindposes.at(0);
    // The second scaling builds on the first: 2 * 3 = 6, where starting again from the asset would
    // give 3. The bottom row stays out of it, so m[3][3] remains 1.
    EXPECT_FLOAT_EQ(scaled.m[0][0], 6);
    EXPECT_FLOAT_EQ(scaled.m[1][3], 6) << "translation scaled too";
    EXPECT_FLOAT_EQ(scaled.m[3][3], 1);
    EXPECT_FLOAT_EQ(mesh->bindposes.at(0).m[0][0], 1) << "the asset's own mesh is untouched";
    EXPECT_FALSE(first) << "the copy of the first scaling is freed";
}

TEST_F(ModelAuxTest, AvatarChangesTakeTheLatestAnswerAndNeedAModel) {
    // Empty paths produce the placeholder object. Changing the avatar on it must not give it an
    // animator, even after the other template has had frames to load.
    const int failed = ModelFactory::CreateModelReal("", "", {}, Quern::LoaderMode::Sync, {}, true);
    EXPECT_EQ(ModelFactory::GetModelObject(failed)->Name(), "--LoadFailed--");
    ModelFactory::AddModelPart(failed, "avatar", "Models/knight2.prefab");
    Frames(5);
    EXPECT_EQ(ModelFactory::GetModelObject(failed)->GetComponent<Engine::Animator>(), nullptr);

    const int id = Knight();
    Engine::Animator& animator = *Aux(id).GetAnimator();
    Engine::Avatar* own = animator.GetAvatar();
    ModelFactory::AddModelPart(id, "avatar", "Models/knight2.prefab");
    Frames(5);
    Engine::Avatar* other = animator.GetAvatar();
    EXPECT_NE(other, own) << "the other template's skeleton";
    // The first change loads its template again (its loader went after the change), the second asks for
    // one that is loaded and answers at once.
    Frames(1);
    ModelFactory::AddModelPart(id, "avatar", "Models/knight2.prefab");
    ModelFactory::AddModelPart(id, "avatar", "Models/knight.prefab");
    // The first request answers during these frames, after the second has already been applied,
    // and its late answer has to be dropped.
    Frames(5);
    EXPECT_EQ(animator.GetAvatar(), own) << "only the latest change counts";
}

// A glTF avatar is named with its extension (the model is its own template); a missing one gives the
// empty object and one warning naming it.
TEST_F(ModelAuxTest, AGltfAvatarIsItsOwnTemplateAndAMissingOneIsNamedOnce) {
    const int rock =
        ModelFactory::CreateModelReal("Models/Rock.gltf", "", {}, Quern::LoaderMode::Sync, {}, true);
    GameObject& model = *ModelFactory::GetModelObject(rock);
    EXPECT_EQ(model.Name(), "Models/Rock.gltf");
    ASSERT_NE(model.GetTransform().Find("Boulder"), nullptr);
    EXPECT_NE(model.GetComponent<ModelAux>(), nullptr);

    // Capture starts after the rock has loaded, so the count covers the missing model alone.
    LogCapture log;
    // Asking twice shows that both requests get the placeholder while the warning is logged once.
    for (int i = 0; i < 2; ++i) {
        const int id =
            ModelFactory::CreateModelReal("Models/Hero.glb", "", {}, Quern::LoaderMode::Sync, {}, true);
        EXPECT_EQ(ModelFactory::GetModelObject(id)->Name(), "--LoadFailed--Models/Hero.glb");
    }
    int warnings = 0;
    for (const auto& e : log.Take()) {
        warnings += e.type == Engine::LogType::Warning &&
                    e.message == "model Models/Hero.glb did not load: its entity gets an empty object";
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(ModelAuxTest, WalkSetsToIdleOnUnscaledTimeAndXRayCopiesAreFreed) {
    const int id = Knight();
    ModelAux& aux = Aux(id);
    Frames(1);
    // With the time scale at 0 the game's clock stands still, so the idle parameter can be set
    // only if the walk counts unscaled time.
    Engine::Time::SetTimeScale(0);
    aux.WalkFromToWithAnim(1, {0, 0, 0}, {0, 0, 4}, "Walk", "Idle");
    EXPECT_TRUE(aux.GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // 22 frames are 22 / 30 = 0.73 s and three more make 0.83 s, so the change to idle has to fall
    // between the two checks.
    Frames(22);
    EXPECT_FALSE(aux.GetAnimator()->GetBool("toIdle")) << "0.73 s";
    Frames(3);
    EXPECT_TRUE(aux.GetAnimator()->GetBool("toIdle")) << "0.83 s, with the game's clock stopped";
    // The time scale is global, so it is put back before the material check that follows.
    Engine::Time::SetTimeScale(1);

    aux.SetIsEnabledXRay(true);
    // A reference that does not keep the material alive, so it can show below that the material
    // was destroyed and not merely taken off the renderer.
    Engine::Ref<Material> xray;
    for (const auto& m : Body(id).SharedMaterials()) {
        if (m->GetShader()->Name() == "BrixShader/Character/CharacterXRay") {
            xray = m;
        }
    }
    ASSERT_TRUE(xray);
    aux.SetIsEnabledXRay(false);
    Frames(1);
    EXPECT_FALSE(xray) << "a removed X-ray material is freed";
}

TEST_F(ModelAuxTest, FailedReplacementsKeepWhatIsOnScreen) {
    const int id = Knight();
    GameObject* root = ModelFactory::GetModelObject(id);
    // Held as a Ref so that the later checks can tell a destroyed cape from a living one.
    Engine::Ref<GameObject> cape = ModelFactory::GetModelPartNodes(id, "body").front();
    ModelFactory::AddModelPart(id, "body", "Models/none");
    Frames(5);
    // Moves the last collection time back and runs the loader check by hand, so that a cape loader
    // no longer in use would be collected now. The cape has to outlive that.
    Quern::LoaderFactory::SetLastGcTime(-1);
    Quern::LoaderFactory::Instance().CheckGcCollect();
    Frames(2);
    ASSERT_TRUE(cape) << "a part that fails to load leaves the part it replaced, and its loader";
    EXPECT_TRUE(cape->GetComponent<SkinnedMeshRenderer>()->IsEnabled());

    // A replacement whose avatar does not load has no animator to swap in: the old content stays and
    // the flows waiting on it go on.
    int replaced = 0;
    Quern::Entity::ModelLoadState& state = *ModelFactory::Instance->GetModel(id);
    // The model stays in the replacing state until the load has its answer. The callback must run
    // exactly once even on failure, since other flows wait for it.
    state.ReplaceModel("Models/none", "", {}, [&replaced] { ++replaced; });
    EXPECT_TRUE(state.IsReplacingModel());
    Frames(5);
    EXPECT_EQ(replaced, 1);
    EXPECT_FALSE(state.IsReplacingModel());
    // The same object as before, with its children, so pointers held to the root stay valid.
    EXPECT_EQ(ModelFactory::GetModelObject(id), root);
    EXPECT_NE(root->GetTransform().Find("Body"), nullptr);
    EXPECT_TRUE(cape);
}

// A counterpart of the fixture's Fire that Lua can call: a free function taking a pointer. `go`
// must not be null, as it is dereferenced unchecked.
void FireEvent(GameObject* go, std::string_view name, std::string_view text, int number) {
    Engine::AnimationEvent e;
    e.functionName = name;
    e.stringParameter = text;
    e.intParameter = number;
    Engine::NamedHandlers::Send(*go, e);
}

// Gives 0 while the path has no pool, so a Lua case can poll it from the first frame.
int Spawned(std::string_view path) {
    Kits::TemplatePool* pool = BrixFramework::EffectFactory::FindPool(path);
    return pool != nullptr ? static_cast<int>(pool->spawned.size()) : 0;
}

// Returns a copy of the last clip name, or an empty string before the first sound.
std::string LastSfx() {
    const auto& events = BrixFramework::AudioHub::Instance().SFXSource->Events();
    return events.empty() ? std::string() : events.back().clip;
}

// The cases of tests/entity/lua/model_aux/ in a real state with the whole binding registry.
class ModelAuxCases : public ModelAuxTest, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        ModelAuxTest::SetUp();
        // Built after the fixture's services, with four helpers added to the regular bindings for
        // the cases to call.
        lua.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("Fire", &Engine::LuaFunctionOf<&FireEvent>);
                        r.Function("Spawned", &Engine::LuaFunctionOf<&Spawned>);
                        r.Function("LastSfx", &Engine::LuaFunctionOf<&LastSfx>);
                        r.Function("Hash", &Engine::LuaFunctionOf<&Engine::Animator::StringToHash>);
                    }));
    }
    void TearDown() override {
        // The Lua state goes first, because what it holds may refer to objects that the base
        // tear-down destroys.
        lua.reset();
        ModelAuxTest::TearDown();
    }
    // Optional, so that the state can be built in SetUp and destroyed in TearDown rather than with
    // the fixture object.
    std::optional<BoundLuaState> lua;
};

TEST_P(ModelAuxCases, Passes) {
    // The callback lets a case advance the player loop itself, one frame per call.
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// Makes one named test from each case found in the folder's files ending in _cases.lua, so a new
// case needs no change here.
INSTANTIATE_TEST_SUITE_P(Lua, ModelAuxCases,
                         ::testing::ValuesIn(LuaCases::Find(std::filesystem::path(SALTMARCH_TEST_DIR) /
                                                                "entity" / "lua" / "model_aux",
                                                            "_cases.lua")),
                         LuaCases::TestName);

} // namespace

namespace {

// The knight as the model of a character entity facing +Z, with an agent off any mesh.
class CharacterModelTest : public ModelAuxTest {
protected:
    // Puts the loaded model under a new character object. The agent is added before CharacterAux,
    // and the model is parented before SetModel is told of it; keeping the local pose places the
    // model at the character's origin.
    BrixFramework::CharacterAux& Character(int id) {
        Engine::GameObject& go = Engine::GameObject::Create("Hero");
        go.AddComponent<Engine::NavMeshAgent>();
        auto& aux = go.AddComponent<BrixFramework::CharacterAux>();
        Engine::GameObject* model = ModelFactory::GetModelObject(id);
        model->GetTransform().SetParent(&go.GetTransform(), false);
        aux.SetModel(model);
        return aux;
    }
};

TEST_F(CharacterModelTest, TheFacadeReachesTheModelAndTheWanderPicksItsSide) {
    const int id = Knight();
    BrixFramework::CharacterAux& character = Character(id);
    Frames(1);
    character.SetFloatParameter("speed", 2);
    EXPECT_FLOAT_EQ(character.GetFloatParameter("speed"), 2);
    character.SetIntParameter("combo", 4);
    EXPECT_EQ(character.GetIntParameter("combo"), 4);
    EXPECT_TRUE(character.HasParam("speed"));
    character.PlayAnimator("Walk");
    EXPECT_TRUE(Aux(id).GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    character.PauseOn();
    // Pausing sets the animator's speed to 0 and resuming brings it back to 1.
    EXPECT_EQ(Aux(id).GetAnimator()->Speed(), 0);
    character.PauseOff();
    EXPECT_EQ(Aux(id).GetAnimator()->Speed(), 1);

    // The knight has no wander states: the animator names the one asked for in its warning.
    BrixFramework::BattleAux::GenBattleGrid(2, 1, -5, 0, 4, 2, 0); // cells at (-4, 0, 5) and (-2, 0, 5)
    struct Case {
        Engine::Vector3 cellAhead; // where the cell is, seen from the entity
        const char* state;
    };
    // The entity faces +Z, so a negative x is to its left. The cell at (-4, 0, 0) asks for
    // Wander_L and the one at 4 for Wander_R; a cell straight ahead, on neither side, takes
    // Wander_R.
    const Case cases[] = {{{0, 0, 5}, "Wander_R"}, {{-4, 0, 0}, "Wander_L"}, {{4, 0, 0}, "Wander_R"}};
    for (const Case& c : cases) {
        // Places the entity so that the target cell lies at `cellAhead` from it.
        character.GetTransform().SetPosition(BrixFramework::BattleAux::Grid2Pos(1, 1) - c.cellAhead);
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        LogCapture log;
        character.WanderToPosition(1, 1);
        // The warning gives the state as a hash, so the expected name is hashed the same way
        // before searching the messages.
        const std::string hash = std::to_string(Engine::Animator::StringToHash(c.state));
        bool named = false;
        for (const auto& e : log.Take()) {
            named = named || e.message.find("no state " + hash) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.state;
    }
    // The start event runs to the cell in the event's length.
    auto& agent = *character.GetGameObject().GetComponent<Engine::NavMeshAgent>();
    // A known starting speed, so that a change made by the event can be told from none.
    agent.speed = 1;
    Fire(Aux(id).GetGameObject(), "startwander");
    EXPECT_FLOAT_EQ(agent.speed, 1) << "a length of 0: no run time";
    // The last case left the cell 4 units away, so a length of 2 seconds needs a speed of 4 / 2 =
    // 2.
    Aux(id).startwander(2);
    EXPECT_FLOAT_EQ(agent.speed, 2) << "4 away in 2 seconds";
}

} // namespace
