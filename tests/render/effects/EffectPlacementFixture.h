#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"
#include "support/ServicesFixture.h"

#include <filesystem>

// An effect of the services package and a turned target with a hand, for the effect's placements.
class EffectPlacementFixture : public ServicesFixture {
protected:
    // Animation placement read from the template: static in world space, 1 up and 2 ahead of the target.
    void WriteMoreContent(const std::filesystem::path& source) override {
        WriteText(source / "Effects/Mounted.prefab", R"({"name": "Mounted", "components": [
              {"type": "EffectController", "fields": {"mountType": 1, "mountPos": 0,
                "mountOffest": [0, 1, 2], "mountRotate": [10, 20, 30]}}]})");
    }

    void SetUp() override {
        ServicesFixture::SetUp();
        effect = BrixFramework::EffectFactory::CreateEffectSync("Effects/Spark.prefab");
        ASSERT_NE(effect, nullptr);
        Engine::GameObject& hero = Engine::GameObject::Create("Hero");
        hero.GetTransform().SetPosition({1, 0, 0});
        hero.GetTransform().SetEulerAngles({0, 90, 0});
        Engine::GameObject& hand = Engine::GameObject::Create("Hand");
        hand.GetTransform().SetParent(&hero.GetTransform(), false);
        hand.GetTransform().SetLocalPosition({0, 2, 0});
        target = &hero;
    }
    BrixFramework::EffectController* effect = nullptr;
    Engine::GameObject* target = nullptr;
};
