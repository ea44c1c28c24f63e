/*
 * Runs the day-night cycle on a fake UTC clock and checks what reaches the global tint, the fog,
 * the skybox and the bloom. The clock gives a position in a cycle of four periods, numbered 0
 * sunrise, 1 high noon, 2 sunset and 3 midnight. A period step applies the profile entry of the
 * current period and, near the period's end, starts a blend toward the next. The period follows
 * UTC, moved with SetUtc, while a blend follows game time, moved with Frames, so a test can
 * advance one and hold the other. Profile values must be set before System is called, because that
 * call already applies them.
 */
#include "world/DayNightSystem.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "render/postfx/BloomComponent.h"
#include "render/postfx/PostFxFixture.h"
#include "support/EngineFixture.h"
#include "world/DayNightEnabler.h"
#include "world/FogManager.h"
#include "world/SceneConfig.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using BrixFramework::DayNightSystem;
using BrixFramework::FogManager;
using BrixFramework::SceneConfig;
using BrixFramework::SceneDayNightProfile;
using Engine::Color;

class DayNightSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        SetUtc(0);
    }

    // The UTC clock reads `seconds` after 1970-01-01.
    void SetUtc(double seconds) {
        utc = seconds;
        // The source reads the member each time it is asked, so later changes to it show at once.
        // The cast turns fractional seconds into the clock's own ticks and cuts off anything
        // finer.
        Engine::SystemClock::SetSource([this] {
            return Engine::SystemClock::TimePoint(
                std::chrono::duration_cast<Engine::SystemClock::TimePoint::duration>(
                    std::chrono::duration<double>(utc)));
        });
    }

    // A system with a default profile whose tints differ per period, enabled at UTC `at`.
    DayNightSystem& System(double at = 0) {
        SetUtc(at);
        auto& system = Engine::GameObject::Create("RuntimeManagers").AddComponent<DayNightSystem>();
        // Adding the component has already enabled it, without a profile or a listener.
        // DetermineSceneProfile has to come after both are set, since it chooses the profile and
        // applies the current period.
        system.DefaultProfile = profile;
        system.DayNightChanged.Add([this](int index) { events.push_back(index); });
        system.DetermineSceneProfile();
        return system;
    }

    // The shader global holds one minus the tint: white reads back as all zeros, and (0.5, 0.5,
    // 0.5, 1) as (0.5, 0.5, 0.5, 0).
    static Color TintInv() { return Engine::Shader::GetGlobalColor(DayNightSystem::TintProperty); }

    std::shared_ptr<SceneDayNightProfile> profile = std::make_shared<SceneDayNightProfile>();
    std::vector<int> events;
    double utc = 0;
};

TEST_F(DayNightSystemTest, PeriodTableClampsAndTheCycleClockOnTheUtcClockWithOffset) {
    DayNightSystem& system = System();
    // Each entry is the end of a period, summed up from four durations of 18 seconds, so the last
    // entry is also the length of the cycle.
    EXPECT_EQ(system.PeriodArray(), (std::array<float, 4>{18, 36, 54, 72}));
    EXPECT_FLOAT_EQ(FogManager::MinFogStartDist(), 4);
    EXPECT_FLOAT_EQ(FogManager::MinFogEndDist(), 40);
    // The offset is added to UTC and the sum is taken modulo 72. A time on a boundary belongs to
    // the later period, so 18 is already period 1. 30 + 72 wraps back to 30, in period 1, and 1e9
    // + 0.5 leaves 64.5, in period 3.
    const struct {
        double utc;
        float offset;
        int index;
    } cases[] = {{17.9, 0, 0}, {18, 0, 1},   {72 * 1000 + 40, 0, 2},
                 {30, 72, 1},  {30, -30, 0}, {1e9 + 0.5, 0, 3}};
    for (const auto& c : cases) {
        SetUtc(c.utc);
        system.SetServerTimeOffset(c.offset);
        EXPECT_EQ(system.GetCycleIndex(), c.index) << c.utc << " + " << c.offset;
    }
    system.DurationSunRise = 5;
    system.TimeSpeed = 0.01f;
    system.TransitionTime = 0;
    system.MinFogNearDist = -1;
    system.MinFogFarDist = 10;
    system.CheckConfig();
    // The speed is raised to 0.1 and the sunrise to 10 seconds before the table is built: 10 / 0.1
    // = 100 for the first period, and 18 / 0.1 = 180 for each of the other three.
    EXPECT_EQ(system.PeriodArray(), (std::array<float, 4>{100, 280, 460, 640}));
    EXPECT_FLOAT_EQ(system.TransitionTime, 1);
    EXPECT_FLOAT_EQ(system.MinFogFarDist, 20);
    system.DurationSunRise = system.DurationHighNoon = system.DurationSunSet = system.DurationMidNight = 10;
    system.TimeSpeed = 2;
    system.CheckConfig();
    // Within the limits the values are used as given: 10 seconds at double speed last 5.
    EXPECT_EQ(system.PeriodArray(), (std::array<float, 4>{5, 10, 15, 20}));
}

TEST_F(DayNightSystemTest, ThePeriodStepAppliesChangesBlendsAtTheWindowAndRaisesTheEventOnce) {
    profile->HighNoon.TintColor = {1, 0.5f, 0.5f, 1};
    profile->HighNoon.FogFactor = 2;
    DayNightSystem& system = System(13.0);
    EXPECT_EQ(system.CurPeriodIndex(), 0);
    EXPECT_EQ(TintInv(), Color(0, 0, 0, 0)) << "white tint";
    EXPECT_TRUE(events.empty()) << "enabling sets the index before the profile is chosen";
    // The blend window covers the last five seconds of the period, from 13 to 18, and excludes its
    // own start.
    EXPECT_FALSE(system.IsPeriodBlending()) << "13.0 is the window's start, not inside it";
    SetUtc(13.01);
    system.UpdateDayNightPeriod();
    ASSERT_TRUE(system.IsPeriodBlending());
    ASSERT_NE(system.TransTweener(), nullptr);
    EXPECT_NEAR(system.TransTweener()->Duration(), 4.9f, 1e-5);
    // Ten seconds of game time, well past the 4.9 of the blend, while UTC stands still at 13.01.
    // The look reaches that of period 1 although the period is still 0 and no event has been
    // raised.
    Frames(300); // the blend runs on game time to its end
    // The global factor is the reciprocal of the profile's FogFactor: 1 / 2 = 0.5.
    EXPECT_NEAR(FogManager::GetGlobalFogFactor(), 0.5f, 1e-5);
    EXPECT_NEAR(TintInv().g, 0.5f, 1e-5);

    SetUtc(18.5);
    system.UpdateDayNightPeriod();
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_FLOAT_EQ(FogManager::GetGlobalFogFactor(), 0.5f);
    system.UpdateDayNightPeriod();
    EXPECT_EQ(events, std::vector<int>{1}) << "no change, no event";
    profile->OnEdited();
    system.UpdateDayNightPeriod();
    EXPECT_EQ(events, std::vector<int>{1}) << "a forced step on the same period raises none";
    // Half a second into the second cycle, which brings the index back to 0 and counts as a change
    // from 1.
    SetUtc(72 + 0.5);
    system.UpdateDayNightPeriod();
    EXPECT_EQ(events, (std::vector<int>{1, 0}));

    system.DisableEffects();
    EXPECT_EQ(TintInv(), Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(FogManager::GetGlobalFogFactor(), 1);
    EXPECT_FLOAT_EQ(FogManager::MinFogEndDist(), 20);
    system.SetEnabled(false);
    // 40 lies in period 2, so a running system would have raised a third event here.
    SetUtc(40);
    system.UpdateDayNightPeriod();
    EXPECT_EQ(events.size(), 2u) << "a disabled system does nothing";
}

TEST_F(DayNightSystemTest, FreezingAndJumpingToAPeriodIncludingNegativeIndices) {
    DayNightSystem& system = System(40);
    system.SetCycleIndex(1);
    EXPECT_FLOAT_EQ(system.GetCurCycleTime(), 40) << "ignored while the clock runs";
    system.PauseTime();
    SetUtc(50);
    // Pausing again while paused takes the clock's present reading, so the frozen time moves from
    // 40 to 50.
    system.PauseTime();
    EXPECT_FLOAT_EQ(system.GetCurCycleTime(), 50) << "the second call's time";
    // An index is reduced modulo 4 and the time jumps into that period: 5 becomes 1, at (18 + 36)
    // / 2 = 27. Period 0 differs: its 6.5 is half of 13, the part before the blend window. -4
    // leaves a remainder of 0 and is valid.
    const struct {
        int index;
        float time;
        int period;
    } cases[] = {{1, 27, 1}, {0, 6.5f, 0}, {5, 27, 1}, {3, 63, 3}, {-4, 6.5f, 0}, {2, 45, 2}};
    for (const auto& c : cases) {
        system.SetCycleIndex(c.index);
        EXPECT_FLOAT_EQ(system.GetCurCycleTime(), c.time) << c.index;
        EXPECT_EQ(system.CurPeriodIndex(), c.period) << c.index;
        EXPECT_FALSE(system.IsPeriodBlending()) << "no blend while frozen";
    }
    // The remainder keeps its sign in C++, so -1 stays -1 and names no period. The throw has to
    // come before any state changes, because the time and index set by the last case must survive
    // it.
    EXPECT_THROW(system.SetCycleIndex(-1), std::out_of_range);
    EXPECT_FLOAT_EQ(system.GetCurCycleTime(), 45) << "nothing changed";
    EXPECT_EQ(system.CurPeriodIndex(), 2);
    system.ResumeTime();
    EXPECT_FALSE(system.IsPaused());
    // The frozen 45 is dropped and the time comes from UTC again, which still reads 50.
    EXPECT_FLOAT_EQ(system.GetCurCycleTime(), 50);
}

TEST_F(DayNightSystemTest, OnlyMidnightUsesTheNightBloomOfTheMainCamera) {
    DayNightSystem& bare = System(40);
    bare.PauseTime();
    bare.SetCycleIndex(3); // no main camera: the switch is skipped
    // Destroy takes effect at the end of the frame, so one frame has to pass before the first
    // system is gone and the second can be tested alone.
    Engine::Object::Destroy(&bare.GetGameObject());
    Frames(1);

    PostFxStage stage;
    auto* bloom = stage.pp->GetEffectComponent<PostProcessing::BloomComponent>();
    ASSERT_NE(bloom, nullptr);
    DayNightSystem& system = System(40);
    system.PauseTime();
    // Midnight comes up twice, once at the start and once after other periods, so the profile is
    // seen switching on as well as off, and on again.
    const struct {
        int index;
        bool night;
    } cases[] = {{3, true}, {0, false}, {2, false}, {3, true}, {1, false}};
    for (const auto& c : cases) {
        system.SetCycleIndex(c.index);
        EXPECT_EQ(bloom->useNightProfile, c.night) << c.index;
    }
    system.SetCycleIndex(3);
    system.DisableEffects();
    EXPECT_TRUE(bloom->useNightProfile) << "the neutral state leaves the bloom profile";
}

TEST_F(DayNightSystemTest, AForcedFogPeriodBlendsOnlyTheTint) {
    // A forced period writes its own start and end distances straight into the render settings,
    // where other periods scale the scene's fog by the factor.
    profile->SunRise.ForceFogParam = true;
    profile->SunRise.FogStartDist = 8;
    profile->SunRise.FogEndDist = 80;
    profile->HighNoon.FogFactor = 4;
    profile->HighNoon.TintColor = {0, 0, 0, 1};
    // 15 is inside the window from 13 to 18, so the very first step already starts a blend toward
    // high noon.
    DayNightSystem& system = System(15);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogStartDistance, 8);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::fogEndDistance, 80);
    ASSERT_TRUE(system.IsPeriodBlending());
    Frames(30);
    EXPECT_FLOAT_EQ(FogManager::GetGlobalFogFactor(), 1) << "no factor blend out of forced fog";
    // High noon's tint is black, whose inverse is 1, so the red channel climbs from 0 as the blend
    // proceeds.
    EXPECT_GT(TintInv().r, 0) << "the tint blends";
    SetUtc(20);
    system.UpdateDayNightPeriod();
    EXPECT_FLOAT_EQ(FogManager::GetGlobalFogFactor(), 0.25f);
    EXPECT_NEAR(Engine::RenderSettings::fogEndDistance, 75, 1e-3) << "blended again: 300 x 0.25";
}

TEST_F(DayNightSystemTest, APeriodSkyboxIsCopiedIntoTheOneSceneSkybox) {
    auto sky = std::make_shared<Engine::Material>(nullptr);
    sky->SetFloat("_Haze", 0.3f);
    profile->MidNight.Skybox = sky;
    profile->MidNight.SkyboxTintColor = {0.1f, 0.2f, 0.3f, 1};
    profile->MidNight.SkyboxExposure = 0.4f;
    profile->MidNight.SkyboxRotation = 90;
    // Counted before the system exists, so the check at the end shows that one skybox change costs
    // exactly one environment refresh.
    const int refreshes = Engine::RenderSettings::EnvironmentUpdates();
    // 60 is in midnight, between 54 and 72, and still ahead of that period's blend window.
    System(60);
    Engine::Material* copy = DayNightSystem::SkyboxCopy();
    ASSERT_NE(copy, nullptr);
    // Tint, exposure and rotation are written over the copied values, so the target has to be a
    // material apart from the profile's own.
    EXPECT_NE(copy, sky.get());
    EXPECT_EQ(Engine::RenderSettings::skybox.Get(), copy);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Haze"), 0.3f);
    EXPECT_EQ(copy->GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(copy->GetFloat("_Exposure"), 0.4f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Rotation"), 90);
    EXPECT_EQ(Engine::RenderSettings::EnvironmentUpdates(), refreshes + 1);
}

TEST_F(DayNightSystemTest, TheSceneConfigurationsProfileWinsAndFindFallsBackToTagThenRootPath) {
    Engine::GameObject& tagged = Engine::GameObject::Create("Tagged");
    tagged.SetTag("SceneConfig");
    auto& first = tagged.AddComponent<SceneConfig>();
    Engine::GameObject& second = Engine::GameObject::Create("SceneConfig");
    auto& last = second.AddComponent<SceneConfig>();
    EXPECT_EQ(SceneConfig::Find(), &last) << "the one created last";
    Engine::Object::DestroyImmediate(&second);
    EXPECT_EQ(SceneConfig::Find(), &first) << "through its tag";
    // Its object is named Tagged, so once the tag is gone neither the tag nor the root path leads
    // to it, and the result is null although the component still exists.
    tagged.SetTag("Untagged");
    EXPECT_EQ(SceneConfig::Find(), nullptr);
    auto& rooted = Engine::GameObject::Create("SceneConfig").AddComponent<SceneConfig>();
    Engine::Object::DestroyImmediate(&first.GetGameObject());
    EXPECT_EQ(SceneConfig::Find(), &rooted);

    Engine::GameObject& hide = Engine::GameObject::Create("BattleHide");
    rooted.BattleHideRoot = &hide;
    // Only 1 shows the object. 2 hides it just like 0, so the argument is not read as a general
    // true or false.
    for (const auto& [arg, active] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}) {
        SceneConfig::EnableBattleHideGo(arg);
        EXPECT_EQ(hide.ActiveSelf(), active) << arg;
    }

    // System installs the fixture's profile as the default; the one set here belongs to the scene
    // and has to win over it.
    rooted.DayNightProfile = std::make_shared<SceneDayNightProfile>();
    rooted.DayNightProfile->SunRise.TintColor = {0.5f, 0.5f, 0.5f, 1};
    DayNightSystem& system = System(1);
    EXPECT_EQ(system.curSceneProfile(), rooted.DayNightProfile);
    EXPECT_EQ(TintInv(), Color(0.5f, 0.5f, 0.5f, 0));
}

TEST_F(DayNightSystemTest, AnEnablerSwitchesItsChildrenPerPeriod) {
    Engine::GameObject& lamp = Engine::GameObject::Create("Lamp");
    Engine::GameObject& glow = Engine::GameObject::Create("Glow");
    glow.GetTransform().SetParent(&lamp.GetTransform());
    auto& enabler = lamp.AddComponent<BrixFramework::DayNightEnabler>();
    enabler.EnableAtSunSet = true;
    enabler.EnableAtMidNight = true;
    // Sunset is 2 and midnight 3. The index wraps at 4, so 7 counts as 3 and switches the child
    // on.
    for (const auto& [index, active] :
         std::vector<std::pair<int, bool>>{{0, false}, {3, true}, {7, true}, {1, false}, {2, true}}) {
        enabler.OnDayNightChanged(index);
        EXPECT_EQ(glow.ActiveSelf(), active) << index;
    }
}

} // namespace
