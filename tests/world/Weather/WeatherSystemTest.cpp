#include "world/Weather/WeatherSystem.h"

#include "engine/assets/Shader.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "world/Weather/FXWeather.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::Weather::FXWeather;
using BrixFramework::Weather::WeatherSystem;

class WeatherSystemTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Shader::SetGlobalVector("_WindParams", {0, 0, 0, 0});
        WeatherSystem::InitWeatherSystem();
        system = WeatherSystem::Instance();
        ASSERT_NE(system, nullptr);
        ASSERT_NE(WeatherSystem::weatherResObj.Get(), nullptr);
        snow = &WeatherSystem::weatherResObj->GetTransform().Find("SnowEffect")->GetGameObject();
        // A snow sound at 0.8, recorded by kinds made again.
        sound = &snow->AddComponent<Engine::AudioSource>();
        sound->SetVolume(0.8f);
        system->Init();
    }
    void TearDown() override {
        WeatherSystem::DestroyWeatherSystem();
        WorldFixture::TearDown();
    }
    static Engine::Vector4 Wind() { return Engine::Shader::GetGlobalVector("_WindParams"); }
    FXWeather& Snow() const {
        return static_cast<FXWeather&>(*system->Kind(WeatherSystem::WEATHER_TYPE_SNOWY));
    }

    WeatherSystem* system = nullptr;
    Engine::GameObject* snow = nullptr;
    Engine::AudioSource* sound = nullptr;
};

TEST_F(WeatherSystemTest, TheResourceIsClonedOnceUnderTheGameRootWithItsEffectsHidden) {
    EXPECT_EQ(WeatherSystem::weatherResObj->GetTransform().Parent(), &gameRoot->GetTransform());
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_FLOAT_EQ(Snow().DefaultStartLifetime(), 2) << "from the particle system";
    Engine::GameObject* first = WeatherSystem::weatherResObj.Get();
    WeatherSystem::InitWeatherSystem();
    EXPECT_EQ(WeatherSystem::weatherResObj.Get(), first) << "kept";
    WeatherSystem::DestroyWeatherSystem();
    EXPECT_EQ(WeatherSystem::weatherResObj.Get(), nullptr);
    WeatherSystem::InitWeatherSystem();
    EXPECT_NE(WeatherSystem::weatherResObj.Get(), nullptr) << "loaded again";
}

TEST_F(WeatherSystemTest, SwitchingStartsTheKindAndFadesWindAndSoundsIn) {
    system->ChangeWeather(5);
    EXPECT_EQ(system->CurWeather(), nullptr) << "no such kind";
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    ASSERT_EQ(system->CurWeather(), &Snow());
    EXPECT_TRUE(snow->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->Volume(), 0);
    EXPECT_FLOAT_EQ(snow->GetComponent<Engine::ParticleSystem>()->emission.rateOverTimeMultiplier, 10);
    Frames(31);
    EXPECT_GT(Wind()[3], 0) << "within the 2 s wind fade";
    EXPECT_LT(Wind()[3], 1);
    Frames(60);
    EXPECT_EQ(Wind(), (Engine::Vector4{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f) << "faded in over 3 s";
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    EXPECT_TRUE(snow->ActiveSelf()) << "the running kind: nothing";

    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    EXPECT_EQ(system->CurWeather()->WeatherType, WeatherSystem::WEATHER_TYPE_SUNNY);
    EXPECT_FLOAT_EQ(snow->GetComponent<Engine::ParticleSystem>()->emission.rateOverTimeMultiplier, 0);
    EXPECT_EQ(system->windManager->Fade(), nullptr) << "calm to calm writes nothing";
    Frames(31);
    EXPECT_TRUE(snow->ActiveSelf()) << "the snow falls out over its lifetime";
    EXPECT_GT(sound->Volume(), 0);
    EXPECT_LT(sound->Volume(), 0.8f);
    Frames(31);
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->Volume(), 0);
}

TEST_F(WeatherSystemTest, RestartingWhileTheStopIsPendingKeepsTheEffect) {
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    Frames(10);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    Frames(120);
    EXPECT_TRUE(snow->ActiveSelf()) << "the old stop does not hide the new start";
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f);
}

TEST_F(WeatherSystemTest, StoppingCompletesTheFadeOutAtOnceAndCalmsTheWind) {
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    Frames(10);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    system->StopWeatherSystem();
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_EQ(system->CurWeather(), nullptr);
    EXPECT_EQ(Wind(), (Engine::Vector4{0, 0, 0, 1}));
    EXPECT_EQ(snow->GetTransform().Parent(), &WeatherSystem::weatherResObj->GetTransform());
    system->EnableWeatherSystem(false);
    EXPECT_FALSE(system->IsEnabled());
}

TEST_F(WeatherSystemTest, InBattleTheParticlesSitAboveTheViewCentreAndRippleUnderIt) {
    Engine::Transform& centre = Engine::GameObject::Create("ViewCenter").GetTransform();
    centre.SetPosition({50, 3, 50});
    system->ChangeBattleMode(true); // no kind running: lost
    system->ChangeViewCenter(&centre);
    Engine::Transform* rain = WeatherSystem::weatherResObj->GetTransform().Find("RainEffect");
    Engine::Transform* wave = WeatherSystem::weatherResObj->GetTransform().Find("RainWaveEffect");
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_RAINY);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->GetGameObject().ActiveSelf(), true);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Parent(), &centre);
    EXPECT_EQ(wave->LocalPosition(), (Engine::Vector3{0, 0.2f, 0}));
    EXPECT_FALSE(system->CurWeather()->IsInBattleMode());
    system->ChangeBattleMode(true);
    EXPECT_EQ(rain->Parent(), &centre);
    EXPECT_EQ(rain->LocalPosition(), (Engine::Vector3{0, 10, 0}));
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_OVERCAST);
    system->StopWeatherSystem();
    EXPECT_EQ(wave->Parent(), &WeatherSystem::weatherResObj->GetTransform());
    EXPECT_FALSE(wave->GetGameObject().ActiveSelf());
}

} // namespace
