/*
 * Checks how a quality level and a scene kind together decide engine settings, entity detail and
 * shadows, and in what order models and listeners learn of a change. Tests set a level or profile
 * on GameQualitySettings and read the results from static engine state, while the fixture records
 * the change events. Levels run from 0 to 4, start at 3 and are clamped when out of range. Calling
 * order matters in several tests, because the class remembers what it switched off and compares a
 * new level with the last one. The closing test goes through the Lua bindings instead.
 */
#include "ScriptRootFixture.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "entity/EntityFactory.h"
#include "entity/ModelAux.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "scripthost/GameSettingHelper.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Engine::QualitySettings;
using Engine::ShadowQuality;

namespace {

class GameQualitySettingsTest : public ScriptRootFixture {
protected:
    void SetUp() override {
        ScriptRootFixture::SetUp();
        // Added after the base set-up, so the list starts with what the test body raises. The
        // handler holds a pointer to the fixture and must not be called once that is gone.
        GameQualitySettings::gameQualityChanged.Add([this](int n, int o) { changes.emplace_back(n, o); });
    }
    // New level first, old level second: going from 3 to 4 is stored as {4, 3}.
    std::vector<std::pair<int, int>> changes;
};

TEST_F(GameQualitySettingsTest, FirstStartAppliesHighInWorld) {
    GameQualitySettings::Initialize();
    EXPECT_EQ(GameQualitySettings::qualityLevel(), 3);
    EXPECT_EQ(GameQualitySettings::CurrentProfileId(), QualityProfileId::World);
    EXPECT_EQ(QualitySettings::qualityLevel, 3);
    EXPECT_EQ(QualitySettings::globalMaximumLOD, 300);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::blendWeights, 4);
    // Initialize raises the event although the level stays at 3, so listeners get a first call
    // with equal levels.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST_F(GameQualitySettingsTest, StoredLevelIsClampedAndStoredResolutionApplied) {
    Engine::PlayerPrefs::SetInt("GameQuality", -4);
    Engine::PlayerPrefs::SetInt("GameResolutionWidth", 1280);
    Engine::PlayerPrefs::SetInt("GameResolutionHeight", 720);
    GameQualitySettings::Initialize();
    EXPECT_EQ(GameQualitySettings::qualityLevel(), 0);
    EXPECT_EQ(QualitySettings::blendWeights, 2);
    EXPECT_EQ(QualitySettings::globalMaximumLOD, 150);
    EXPECT_EQ(Engine::Screen::Width(), 1280);
    EXPECT_EQ(Engine::Screen::Height(), 720);
    EXPECT_EQ(GameQualitySettings::GetOrigResolution(), (Resolution{1920, 1080})) << "recorded before";
}

TEST_F(GameQualitySettingsTest, LevelChangesRaiseTheEventOnlyWhenTheLevelDiffers) {
    GameQualitySettings::SetGameQuality(9);
    EXPECT_EQ(GameQualitySettings::qualityLevel(), 4);
    // Level 4 does not count as high, so IsQualityHigh must not be read as "high or better".
    EXPECT_FALSE(GameQualitySettings::IsQualityHigh());
    EXPECT_EQ(QualitySettings::globalMaximumLOD, 300);
    EXPECT_EQ(GameQualitySettings::GetQualitySpec(),
              (GameQualitySpec{EntityShader::PBR, EntityShadow::AllShadow}));

    GameQualitySettings::SetGameQuality(2);
    // Spoils one engine setting behind the class's back. Setting level 2 again has to repair it
    // without an event, which is why the list below ends with {2, 4} and has no {2, 2}.
    QualitySettings::blendWeights = 1;
    GameQualitySettings::SetGameQuality(2);
    EXPECT_EQ(QualitySettings::blendWeights, 4) << "applied again on the same level";
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 3}, {2, 4}}));
}

// Records each quality apply with the fast-shadow state it saw.
class RecordingModel : public BrixFramework::ModelAux {
public:
    // Writes entries such as "apply2- ", where the sign tells whether fast shadow was on, so one
    // string shows both the order of the calls and the shadow state each of them saw.
    void ApplyGameQuality() override {
        (*log) += "apply" + std::to_string(GameQualitySettings::qualityLevel()) +
                  (shadow->isUsingShadowReceiver ? "+ " : "- ");
    }
    // Both pointers are borrowed from the test body and used unchecked, so they have to be set
    // before the first quality change.
    std::string* log = nullptr;
    BrixFramework::Shadow::ShadowReceiverController* shadow = nullptr;
};

TEST_F(GameQualitySettingsTest, EntitiesReapplyBeforeTheEventAndFastShadowFollowsLast) {
    using Quern::Entity::EntityFactory;
    EntityFactory::Instance = std::make_shared<EntityFactory>();
    auto& shadow =
        Engine::GameObject::Create("Shadow").AddComponent<BrixFramework::Shadow::ShadowReceiverController>();
    shadow.FastReceiverPath = "Shadows/Receiver.prefab";
    Engine::GameObject& entity = Engine::GameObject::Create("Entity");
    // The entity is registered by hand, as no factory call creates it here; its model is expected
    // to be reached from this dictionary.
    EntityFactory::Instance->EntityDict[1] = &entity;
    std::string log;
    auto& model = entity.AddComponent<RecordingModel>();
    model.log = &log;
    model.shadow = &shadow;
    // Writes to the same log as the model, so the string shows which of the two was called first.
    GameQualitySettings::gameQualityChanged.Add([&](int n, int) {
        log += "changed" + std::to_string(n) + (shadow.isUsingShadowReceiver ? "+ " : "- ");
    });

    // From 3 to 2, the model and then the listener still see fast shadow off, and it is on only
    // after both. From 2 to 4 below it is the other way round: both see it on, and it goes off
    // last.
    GameQualitySettings::SetGameQuality(2);
    EXPECT_EQ(log, "apply2- changed2- ");
    EXPECT_TRUE(shadow.isUsingShadowReceiver);
    log.clear();
    // The model is applied again, but no "changed" entry appears because the level is still 2.
    GameQualitySettings::SelectQualityProfile(QualityProfileId::Town);
    EXPECT_EQ(log, "apply2+ ") << "a scene kind switch re-applies too";
    log.clear();
    GameQualitySettings::SetGameQuality(2);
    EXPECT_EQ(log, "") << "same level: no profile apply";
    EXPECT_TRUE(shadow.isUsingShadowReceiver);
    GameQualitySettings::SetGameQuality(4);
    EXPECT_EQ(log, "apply4+ changed4+ ");
    EXPECT_FALSE(shadow.isUsingShadowReceiver);
}

TEST_F(GameQualitySettingsTest, ProfileTablePerSceneKindAndLevel) {
    using enum EntityShader;
    using enum EntityShadow;
    struct Case {
        QualityProfileId id;
        int level;
        GameQualitySpec quality;
        ShadowQuality engine;
    };
    // The kind matters as well as the level: at level 2 World gives AllFake, Town PlayerShadow and
    // Battle AllShadow. Engine shadows follow the level alone in these rows, disabled at 0 and 1
    // and hard only at 2 and 4.
    const Case cases[] = {
        {QualityProfileId::World, 0, {Basic, None}, ShadowQuality::Disable},
        {QualityProfileId::World, 2, {PBR, AllFake}, ShadowQuality::HardOnly},
        {QualityProfileId::Town, 1, {Basic, PlayerFake}, ShadowQuality::Disable},
        {QualityProfileId::Town, 2, {PBR, PlayerShadow}, ShadowQuality::HardOnly},
        {QualityProfileId::Battle, 1, {Basic, None}, ShadowQuality::Disable},
        {QualityProfileId::Battle, 2, {PBR, AllShadow}, ShadowQuality::HardOnly},
        {QualityProfileId::Pub, 4, {PBR, AllShadow}, ShadowQuality::HardOnly},
    };
    for (const Case& c : cases) {
        // The level is set first, so selecting the profile has to combine the new scene kind with
        // a level already in force.
        GameQualitySettings::SetGameQuality(c.level);
        GameQualitySettings::SelectQualityProfile(c.id);
        EXPECT_EQ(GameQualitySettings::GetQualitySpec(), c.quality)
            << static_cast<int>(c.id) << " at " << c.level;
        EXPECT_EQ(QualitySettings::shadows, c.engine) << static_cast<int>(c.id) << " at " << c.level;
    }
    size_t raised = changes.size();
    GameQualitySettings::SelectQualityProfile(QualityProfileId::World);
    EXPECT_EQ(changes.size(), raised) << "a scene kind switch raises no change";
}

TEST_F(GameQualitySettingsTest, FogOffAtLowBackOnOnlyWhenThisClassTurnedItOff) {
    // Fog is off before this call, so there is nothing to turn off and nothing to remember;
    // otherwise level 3 would bring in fog that the scene never had.
    GameQualitySettings::SetGameQuality(0);
    EXPECT_FALSE(Engine::RenderSettings::fog) << "was off already: the marker stays";
    GameQualitySettings::SetGameQuality(3);
    EXPECT_FALSE(Engine::RenderSettings::fog);

    // Now the fog is on beforehand, so level 0 really turns it off and remembers that, and level 1
    // is already enough to bring it back.
    Engine::RenderSettings::fog = true;
    GameQualitySettings::SetGameQuality(0);
    EXPECT_FALSE(Engine::RenderSettings::fog);
    EXPECT_EQ(QualitySettings::haloStrength, 0);
    GameQualitySettings::SetGameQuality(1);
    EXPECT_TRUE(Engine::RenderSettings::fog);
}

TEST_F(GameQualitySettingsTest, DecorationHiddenBelowMidAndShownAgain) {
    Engine::GameObject& opt = Engine::GameObject::Create("Opt");
    opt.SetTag("SceneOpt");
    Engine::GameObject& child = Engine::GameObject::Create("Leaf");
    child.GetTransform().SetParent(&opt.GetTransform());
    // Starts at level 2 so that the next two calls cross the limit in both directions: 2 to 1
    // hides the child, 1 to 2 shows it. The tagged parent itself stays active throughout.
    GameQualitySettings::SetGameQuality(2);
    GameQualitySettings::SetGameQuality(1);
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_TRUE(opt.ActiveSelf());
    GameQualitySettings::SetGameQuality(2);
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(GameQualitySettingsTest, LoadedSceneIsCheckedOneFrameLater) {
    GameQualitySettings::Initialize();
    GameQualitySettings::SetGameQuality(1);
    // The level is low before the scene arrives and does not change again, so hiding the leaf is
    // left to the check made for the loaded scene. The objects are created after this call, and a
    // check made during it would miss them.
    Engine::Scene& scene = Engine::SceneManager::CreateScene("Field", Engine::LoadSceneMode::Additive);
    Engine::GameObject& opt = Engine::GameObject::Create("Opt");
    opt.SetTag("SceneOpt");
    Engine::GameObject& child = Engine::GameObject::Create("Leaf");
    child.GetTransform().SetParent(&opt.GetTransform());
    (void)scene;
    // The checker is a temporary object: it exists once the scene is loaded and is gone after the
    // two frames below, with its work done.
    EXPECT_NE(Engine::GameObject::Find("GameQualitySceneChecker"), nullptr);
    Engine::PlayerLoop::RunFrame();
    Engine::PlayerLoop::RunFrame();
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(Engine::GameObject::Find("GameQualitySceneChecker"), nullptr);
}

TEST_F(GameQualitySettingsTest, ResolutionRules) {
    Engine::Screen::SetResolution(720, 1280);
    EXPECT_EQ(GameQualitySettings::GetOrigResolution(), (Resolution{1280, 720})) << "portrait is swapped";
    // A width of 0 spoils the whole request, so the width key is not written even though the
    // height is usable.
    GameQualitySettings::SetResoluation(0, 600);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("GameResolutionWidth"));
    GameQualitySettings::SetResoluation(1600, 900);
    EXPECT_EQ(Engine::Screen::Width(), 1600);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("GameResolutionHeight"), 900);
    EXPECT_FLOAT_EQ(GameSettingHelper::GetScreenRatio(), 1600.0f / 900.0f);
}

TEST_F(GameQualitySettingsTest, ScriptFacade) {
    StartScripts();
    // Scripts pass enumeration values as objects, and IntToEnum(2) makes the one for Battle.
    Run("Engine.GameSettingHelper.SetGameQuality(1)"
        " Engine.GameSettingHelper.SelectQualityProfile(Engine.QualityProfileId.IntToEnum(2))");
    EXPECT_EQ(GameQualitySettings::qualityLevel(), 1);
    EXPECT_EQ(GameQualitySettings::CurrentProfileId(), QualityProfileId::Battle);
    EXPECT_EQ(Text("Engine.GameSettingHelper.GetGameQuality()"), "1");
    EXPECT_EQ(Text("Engine.QualityProfileId.IntToEnum(2) == Engine.QualityProfileId.Battle"), "true");
    EXPECT_EQ(Text("Engine.GameSettingHelper.GetOrigResolution().width"), "1920");
    // A returned struct has the class table itself as its metatable, which lets scripts recognise
    // its type by comparison.
    EXPECT_EQ(Text("getmetatable(Engine.GameSettingHelper.GetOrigResolution()) == Engine.Resolution"),
              "true");
    EXPECT_EQ(Text("Engine.GameSettingHelper.GetOrigResolution().refreshRate"), "60");
    // Text that is not a number has to raise a script error instead of being taken as some level.
    EXPECT_THROW(Run("Engine.GameSettingHelper.SetGameQuality('high')"), Engine::LuaException);
}

} // namespace
