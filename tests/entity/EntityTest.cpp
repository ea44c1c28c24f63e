/*
 * Checks that head-top UI records go away together with the entities that own them. Entities are
 * created through EntityFactory, linked to a record in UIModule::UIDict by LogoID, then released
 * singly, by group or by reusing their id; the tests look at what is left in the dictionaries.
 * NpcSeed is covered too, where destroying the game object does the release. UIModule and
 * EntityFactory are reached through static instances, which the fixture replaces before each test.
 */
#include "engine/script/LuaTable.h"
#include "entity/EntityController.h"
#include "entity/EntityFactory.h"
#include "entity/NpcSeed.h"
#include "support/ServicesFixture.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <gtest/gtest.h>

namespace {

using Quern::Entity::EntityController;
using Quern::Entity::EntityFactory;
using Quern::Entity::NpcSeed;
using Quern::UI::UIModule;
using Quern::UI::UIState;

// A window manager holding head-top UI records 5, 6 and 7.
class EntityTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        UIModule::Instance = std::make_shared<UIModule>();
        // Three records let a test remove one and still see that its neighbours were left alone.
        for (int id : {5, 6, 7}) {
            UIModule::Instance->UIDict[id] =
                std::make_shared<UIState>(id, "ui/logo.prefab", Engine::LuaTable{});
        }
        EntityFactory::Instance = std::make_shared<EntityFactory>();
    }
    static bool HasUI(int id) { return UIModule::Instance->UIDict.contains(id); }
};

TEST_F(EntityTest, ReleasingAnEntityDestroysItsLogoUI) {
    EntityController* hero = EntityFactory::CreateEntity(12, "Hero", "players");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetGameObject().Name(), "Hero 12");
    EXPECT_EQ(hero->GetTransform().Parent(), &EntityFactory::GetRoot());
    hero->LogoID = 5;
    EntityController* plain = EntityFactory::CreateEntity(13, "Npc", "players");
    ASSERT_NE(plain, nullptr);

    EntityFactory::ReleaseEntity(12);
    EXPECT_FALSE(HasUI(5));
    EXPECT_EQ(EntityFactory::GetEntity(12), nullptr);
    // Releasing one entity takes its id out of the group but keeps the group and its other member.
    EXPECT_EQ(EntityFactory::Instance->EntityGroup["players"], std::vector<int>{13});
    // LogoID 0 is none: nothing else goes.
    EntityFactory::ReleaseEntity(13);
    EXPECT_TRUE(HasUI(6));
    EXPECT_TRUE(HasUI(7));
    EntityFactory::ReleaseEntity(99); // unknown id
    // The child count is read after a frame, once the destroyed objects have left the root.
    Frames(1);
    EXPECT_EQ(EntityFactory::GetRoot().ChildCount(), 0);
}

TEST_F(EntityTest, ReleasingAGroupReleasesEveryLogoAndForgetsTheGroup) {
    EntityFactory::CreateEntity(1, "A", "wave")->LogoID = 6;
    EntityFactory::CreateEntity(2, "B", "wave")->LogoID = 7;
    EntityFactory::ReleaseEntities("wave");
    EXPECT_FALSE(HasUI(6));
    EXPECT_FALSE(HasUI(7));
    // Unlike a single release, releasing by group drops the group's entry as well.
    EXPECT_FALSE(EntityFactory::Instance->EntityGroup.contains("wave"));
    EXPECT_TRUE(EntityFactory::Instance->EntityDict.empty());
}

TEST_F(EntityTest, ReusingAnIdDestroysTheReplacedEntitysLogoUI) {
    EntityFactory::CreateEntity(7, "Npc", "npc")->LogoID = 5;
    EntityController* again = EntityFactory::CreateEntity(7, "Monster", "monster");
    EXPECT_FALSE(HasUI(5));
    // The new entity starts without a logo; it does not inherit the 5 of the one it replaced.
    EXPECT_EQ(again->LogoID, 0);
    // Replacing an entity leaves the old group's list as it was, so 7 is still listed under "npc".
    EXPECT_EQ(EntityFactory::Instance->EntityGroup["npc"], std::vector<int>{7});
}

TEST_F(EntityTest, NpcSeedDestroysItsLogoUnlessMinusOne) {
    Engine::GameObject& a = Engine::GameObject::Create("NpcA");
    auto& seed = a.AddComponent<NpcSeed>();
    // For a seed the value for "no logo" is -1, whereas an EntityController uses 0.
    EXPECT_EQ(seed.LogoID, -1);
    EXPECT_FALSE(seed.IsDynamic);
    seed.LogoID = 7;
    // This seed keeps the default -1, so destroying it must not touch any record.
    Engine::GameObject& b = Engine::GameObject::Create("NpcB");
    b.AddComponent<NpcSeed>();
    Engine::Object::Destroy(&a);
    Engine::Object::Destroy(&b);
    Frames(1);
    EXPECT_FALSE(HasUI(7));
    EXPECT_TRUE(HasUI(5));
    EXPECT_TRUE(HasUI(6));
}

} // namespace
