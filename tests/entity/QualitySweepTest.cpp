/*
 * Checks two ways a quality setting reaches scene objects: a sweep that asks one model per
 * registered entity to apply the game quality, and the fast-shadow switch that acts on the current
 * shadow receiver controller. Models in the first test write their object's name into a shared
 * log, so one comparison proves both who was reached and in what order. The second test walks
 * controllers through creation, replacement and destruction, so its steps depend on the static
 * state left by the ones before.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "entity/EntityFactory.h"
#include "entity/ModelAux.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/shadow/ShadowReceiverController.h"
#include "render/shadow/ShadowReceiverMgr.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using BrixFramework::Shadow::ShadowReceiverController;
using BrixFramework::Shadow::ShadowReceiverMgr;
using Quern::Entity::EntityFactory;

class CountingModel : public BrixFramework::ModelAux {
public:
    // Logging the object's name instead of changing any rendering lets the sweep be compared as a
    // list. The log pointer must be set before a sweep, as it is used unchecked.
    void ApplyGameQuality() override { log->push_back(GetGameObject().Name()); }
    std::vector<std::string>* log = nullptr;
};

class QualitySweepTest : public EngineFixture {
protected:
    Engine::GameObject& Entity(int id) {
        Engine::GameObject& go = Engine::GameObject::Create("entity" + std::to_string(id));
        // Writes straight into the dictionary, so the test picks the ids and their insertion order
        // without going through entity creation.
        EntityFactory::Instance->EntityDict[id] = &go;
        return go;
    }
    Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        return go;
    }
    void Model(Engine::GameObject& go) { go.AddComponent<CountingModel>().log = &log; }
    std::vector<std::string> log;
};

TEST_F(QualitySweepTest, FirstModelOfEachEntityInIdOrder) {
    // Runs before the test installs its own factory. It must add nothing to the log, because the
    // final expectation lists just the names from the second sweep.
    EntityFactory::ApplyEntityGameQuality();

    EntityFactory::Instance = std::make_shared<EntityFactory>();
    Engine::GameObject& third = Entity(3);
    Model(third);
    // A second model below the same entity. Its name is missing from the expected log, so the
    // sweep stops at the first model found.
    Model(Child(third, "third-part"));
    Entity(2); // no model
    Engine::GameObject& rig = Child(Entity(1), "rig");
    Engine::GameObject& hidden = Child(rig, "hidden-model");
    // Makes the model's parent inactive before the model is added; the sweep must still find it.
    rig.SetActive(false);
    Model(hidden);
    Engine::GameObject& gone = Entity(0);
    Model(gone);
    // The dictionary entry for id 0 stays behind, so the sweep has to skip an entry whose object
    // is destroyed.
    Engine::Object::DestroyImmediate(&gone);

    EntityFactory::ApplyEntityGameQuality();
    // Entities were registered as 3, 2, 1, 0, yet entity 1's model comes before entity 3's: the
    // order follows the ids.
    EXPECT_EQ(log, (std::vector<std::string>{"hidden-model", "entity3"}));
}

TEST_F(QualitySweepTest, FastShadowReachesOnlyTheCurrentController) {
    ShadowReceiverMgr::EnableFastShadow(true); // no controller: nothing

    auto& noPath = Engine::GameObject::Create("scene0").AddComponent<ShadowReceiverController>();
    ShadowReceiverMgr::EnableFastShadow(true);
    EXPECT_FALSE(noPath.isUsingShadowReceiver) << "without a receiver template nothing starts";
    Engine::Object::DestroyImmediate(&noPath.GetGameObject());

    auto& first = Engine::GameObject::Create("scene1").AddComponent<ShadowReceiverController>();
    first.FastReceiverPath = "Shadows/Receiver.prefab";
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), &first);
    ShadowReceiverMgr::EnableFastShadow(true);
    EXPECT_TRUE(first.isUsingShadowReceiver);

    auto& second = Engine::GameObject::Create("scene2").AddComponent<ShadowReceiverController>();
    second.FastReceiverPath = "Shadows/Receiver.prefab";
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), &second) << "the last created is current";
    ShadowReceiverMgr::EnableFastShadow(false);
    // The switch went to the second controller alone, so the first keeps the state it had.
    EXPECT_TRUE(first.isUsingShadowReceiver);
    EXPECT_FALSE(second.isUsingShadowReceiver);

    Engine::Object::DestroyImmediate(&first.GetGameObject());
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), &second) << "an older one leaving changes nothing";
    Engine::Object::DestroyImmediate(&second.GetGameObject());
    EXPECT_EQ(ShadowReceiverMgr::currController.Get(), nullptr);
    // With the current controller gone, the call has to return quietly again.
    ShadowReceiverMgr::EnableFastShadow(true);

    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityMid);
    Engine::GameObject& third = Engine::GameObject::Create("scene3");
    // Adding the component to an inactive object leaves time to set the path; activating it
    // afterwards lets the start see both the path and the middle level.
    third.SetActive(false);
    auto& atMid = third.AddComponent<ShadowReceiverController>();
    atMid.FastReceiverPath = "Shadows/Receiver.prefab";
    third.SetActive(true);
    EXPECT_TRUE(atMid.isUsingShadowReceiver) << "made at the middle level, it starts at once";
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityHigh);
    EXPECT_FALSE(atMid.isUsingShadowReceiver);
}

} // namespace
