/*
 * Takes a floating number through its whole life: set up for a type and an entity, start clip,
 * wait, optional change clip, end clip, and return to the module's pool. InitNum chooses the
 * clips, wait, text and position, PlayAni starts a clip, and the clip player's end callback
 * together with the frame clock moves the number on. The tests raise that callback by hand, so
 * they decide when a clip is over. A separate test covers the cache that turns integers into
 * shared strings.
 */
#include "ui/NumController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/ui/text/Text.h"
#include "support/FrameworkFixture.h"
#include "ui/IntegerToString.h"
#include "ui/UIAni.h"
#include "ui/UIModule.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using BrixFramework::IntegerToString;
using Quern::UI::UIModule;

// Quarter-second frames; a world camera at the origin looking along +Z and an entity 10 in front of it. The
// number's settings name each clip after its own field and give each wait its own value, so that the chosen
// group can be read off the clips. Clip ends are reported through the clip player's finish event, as the
// template's clips report them.
class NumControllerTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.25));
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        UIModule::Instance = std::make_shared<UIModule>();
        // Must run before NewNumber and Wait, which both read the class's field list from the
        // registry.
        NumController::RegisterFields();

        Engine::GameObject& rig = Engine::GameObject::Create("Rig");
        Engine::CameraList::SetRigMain(&rig.AddComponent<Engine::Camera>());
        Engine::GameObject& hero = Engine::GameObject::Create("Hero");
        hero.GetTransform().SetPosition({0, 0, 10});
        entity = &hero.GetTransform();
    }
    void TearDown() override {
        // The main rig camera is set through a static call and not owned by the fixture, so it is
        // cleared before the base class tears down the world that its camera belongs to.
        Engine::CameraList::SetRigMain(nullptr);
        FrameworkFixture::TearDown();
    }

    // A number object with a text and a clip player.
    NumController& NewNumber() {
        Engine::GameObject& go = Engine::GameObject::Create("Num");
        go.AddComponent<Quern::UI::UIAni>();
        auto& num = go.AddComponent<NumController>();
        Engine::GameObject& label = Engine::GameObject::Create("Text");
        label.GetTransform().SetParent(&go.GetTransform(), false);
        num.numText = &label.AddComponent<Engine::Text>();
        const Engine::ObjectReferenceMap refs;
        // Waits count up 1, 2, 3 and so on in registry order. No two fields share a value, and
        // each is a whole number of seconds, so it ends exactly on a frame: a wait of 3 takes 12
        // frames.
        float wait = 1;
        for (const auto& field : Engine::ComponentFieldRegistry::Find("NumController")->fields) {
            if (field.name.starts_with("ani")) {
                field.write(num, field.name, refs);
            } else if (field.name.starts_with("timeWait")) {
                field.write(num, wait++, refs);
            }
        }
        return num;
    }

    // Reads the wait back from the object by field name, so the tests do not depend on the order
    // in which the fields were registered.
    static float Wait(NumController& num, const std::string& field) {
        return Engine::ComponentFieldRegistry::Find("NumController")
            ->fields.at(FieldIndex(field))
            .read(num, Engine::ObjectReferenceMap())
            .get<float>();
    }
    // Throws on an unknown name, so a misspelt field in a test table fails that test instead of
    // comparing against another field.
    static size_t FieldIndex(const std::string& name) {
        const auto& fields = Engine::ComponentFieldRegistry::Find("NumController")->fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) {
                return i;
            }
        }
        throw std::runtime_error("no field " + name);
    }
    static void Finish(NumController& num, const std::string& clip) {
        num.GetGameObject().GetComponent<Quern::UI::UIAni>()->finishAniEndCallback(clip);
    }
    static int Pooled() { return static_cast<int>(UIModule::Instance->NumDict.size()); }

    Engine::Component* entity = nullptr;
};

TEST_F(NumControllerTest, EachTypeTakesItsGroupsClipsAndWait) {
    struct Case {
        int type;
        bool multi;
        std::string start, change, end, wait;
    };
    // Types 3 to 6 have a single and a multi group, and only the multi groups have a change clip.
    // The multi groups of 3 and 5 share one wait, as do those of 4 and 6. Types 1, 2, 7 and 8 have
    // one group each. Type 0 belongs to no group and gets empty clips.
    const Case cases[] = {
        {1, false, "aniOtherAddStart", "", "aniOtherAddEnd", "timeWaitOtherAdd"},
        {2, true, "aniSelfAddStart", "", "aniSelfAddEnd", "timeWaitSelfAdd"},
        {3, false, "aniSingleOtherLoseStart", "", "aniSingleOtherLoseEnd", "timeWaitSingleOtherLose"},
        {3, true, "aniMultiOtherLoseStart", "aniMultiOtherLoseChange", "aniMultiOtherLoseEnd",
         "timeWaitMultiOther"},
        {4, false, "aniSingleSelfLoseStart", "", "aniSingleSelfLoseEnd", "timeWaitSingleSelfLose"},
        {4, true, "aniMultiSelfLoseStart", "aniMultiSelfLoseChange", "aniMultiSelfLoseEnd",
         "timeWaitMultiSelf"},
        {5, false, "aniSingleOtherCritStart", "", "aniSingleOtherCritEnd", "timeWaitSingleOtherCrit"},
        {5, true, "aniMultiOtherCritStart", "aniMultiOtherCritChange", "aniMultiOtherCritEnd",
         "timeWaitMultiOther"},
        {6, false, "aniSingleSelfCritStart", "", "aniSingleSelfCritEnd", "timeWaitSingleSelfCrit"},
        {6, true, "aniMultiSelfCritStart", "aniMultiSelfCritChange", "aniMultiSelfCritEnd",
         "timeWaitMultiSelf"},
        {7, false, "aniOtherMissStart", "", "aniOtherMissEnd", "timeWaitOtherMiss"},
        {8, true, "aniSelfMissStart", "", "aniSelfMissEnd", "timeWaitSelfMiss"},
        {0, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.multi ? " multi" : " single"));
        NumController& num = NewNumber();
        // The callback decides between the groups: a callable one, even if it does nothing,
        // selects multi, and an empty std::function selects single.
        num.InitNum(c.type, entity, 120, c.multi ? [] {} : std::function<void()>());
        EXPECT_EQ(num.AniStart(), c.start);
        EXPECT_EQ(num.AniChange(), c.change);
        EXPECT_EQ(num.AniEnd(), c.end);
        // A type without a group falls back to a wait of 0.1 seconds.
        EXPECT_EQ(num.WaitTime(), c.wait.empty() ? 0.1f : Wait(num, c.wait));
        const bool hasText = c.type >= 1 && c.type <= 6;
        EXPECT_EQ(num.numText->GetText(), hasText ? "120" : "");
        EXPECT_EQ(num.GetTransform().LocalScale(), Engine::Vector3::One());
    }
}

TEST_F(NumControllerTest, AMissKeepsTheTextOfThePreviousUse) {
    NumController& num = NewNumber();
    num.InitNum(2, entity, 35, {});
    // Type 8 writes no text, so the 35 of the first use stays, while the clips do change to those
    // of the new type.
    num.showNum(8, 0, false);
    EXPECT_EQ(num.numText->GetText(), "35");
    EXPECT_EQ(num.AniStart(), "aniSelfMissStart");
}

TEST_F(NumControllerTest, ANewNumberIsScatteredAroundTheEntitysViewportPointPlusTheOffset) {
    Engine::Camera* world = Engine::CameraList::RigMain();
    Engine::Camera* ui = UIModule::Get2DCamera();
    ASSERT_NE(ui, nullptr);
    const Engine::Vector3 v = world->WorldToViewportPoint({0, 0, 10});
    struct Case {
        NumController::Pos offset;
        float size;
    };
    for (const Case& c : {Case{{0.1f, -0.05f}, 0.2f}, Case{{0.02f, 0.03f}, 0}}) {
        SCOPED_TRACE(c.size);
        // Seeding, drawing twice and seeding again lets the test know the two values the number
        // will draw. This holds as long as InitNum draws x before y and nothing between the second
        // seeding and InitNum uses the generator.
        Engine::Random::InitState(11);
        const float r1 = Engine::Random::Range(0.0f, c.size);
        const float r2 = Engine::Random::Range(0.0f, c.size);
        Engine::Random::InitState(11);
        NumController& num = NewNumber();
        // Offset and size have to be set before InitNum, which computes the position.
        num.posSingleSelfLoseAndCrit = c.offset;
        num.posSizeSingleSelfLoseAndCrit = c.size;
        num.InitNum(4, entity, 9, {});
        // Subtracting half the size centres the scatter on the offset. With size 0.2 and offset
        // 0.1, x lies between v.x and v.x + 0.2. With size 0 both draws are 0 and the point is
        // exact.
        const Engine::Vector3 expected = ui->ViewportToWorldPoint(
            {v.x + c.offset[0] + r1 - c.size * 0.5f, v.y + c.offset[1] + r2 - c.size * 0.5f, v.z});
        const Engine::Vector3 at = num.GetTransform().Position();
        EXPECT_NEAR(at.x, expected.x, 1e-3);
        EXPECT_NEAR(at.y, expected.y, 1e-3);
        EXPECT_NEAR(at.z, expected.z, 1e-3);
        if (c.size == 0) {
            const Engine::Vector3 exact = ui->ViewportToWorldPoint({v.x + 0.02f, v.y + 0.03f, v.z});
            EXPECT_NEAR(at.x, exact.x, 1e-3);
            EXPECT_NEAR(at.y, exact.y, 1e-3);
        }
        // A change keeps the place.
        num.showNum(4, 10, false);
        EXPECT_EQ(num.GetTransform().Position(), at);
    }
}

TEST_F(NumControllerTest, StartWaitEndAndBackToThePoolWithTheCallbackOnce) {
    NumController& num = NewNumber();
    int cleared = 0;
    num.InitNum(3, entity, 7, [&] { ++cleared; });
    num.PlayAni(true);
    EXPECT_EQ(num.Animation(), "aniMultiOtherLoseStart");
    Finish(num, "aniMultiOtherLoseStart");
    EXPECT_TRUE(num.Waiting());
    const float wait = num.WaitTime();
    // One frame short of the full wait, so the end clip must not have started yet.
    Frames(static_cast<int>(wait / 0.25f) - 1);
    EXPECT_EQ(num.Animation(), "aniMultiOtherLoseStart") << "still waiting";

    // A new value while waiting: the change clip, the wait cancelled.
    num.showNum(3, 30, false);
    num.PlayAni(false);
    EXPECT_FALSE(num.Waiting());
    EXPECT_EQ(num.Animation(), "aniMultiOtherLoseChange");
    EXPECT_EQ(num.numText->GetText(), "30");
    // The end of the change clip starts a new wait of the same length, and the end clip follows
    // when that has run out. Neither the callback nor the pool is touched until the end clip has
    // finished too.
    Finish(num, "aniMultiOtherLoseChange");
    Frames(static_cast<int>(wait / 0.25f) + 1);
    EXPECT_EQ(num.Animation(), "aniMultiOtherLoseEnd");
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(Pooled(), 0);

    Finish(num, "aniMultiOtherLoseEnd");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Pooled(), 1);
    // A pooled number is hidden by a zero scale instead of being deactivated, which is why InitNum
    // has to bring the scale back to one.
    EXPECT_EQ(num.GetTransform().LocalScale(), Engine::Vector3::Zero());
    EXPECT_TRUE(num.GetGameObject().ActiveSelf()) << "pooled objects stay active";
    EXPECT_EQ(num.Entity(), nullptr);
    // A repeated end event for a number already in the pool must not run the callback again.
    Finish(num, "aniMultiOtherLoseEnd");
    EXPECT_EQ(cleared, 1) << "the callback is dropped once run";
}

TEST_F(NumControllerTest, AChangeWithoutAChangeClipPlaysTheEndAndDisablingPools) {
    NumController& num = NewNumber();
    int cleared = 0;
    num.InitNum(1, entity, 5, [&] { ++cleared; });
    num.PlayAni(true);
    // Type 1 has an empty change clip, so the change goes straight to the end clip.
    num.showNum(1, 6, false);
    num.PlayAni(false);
    EXPECT_EQ(num.Animation(), "aniOtherAddEnd");

    // Disabling in the middle of the end clip counts as finishing: the callback runs and the
    // number is pooled without an end event.
    num.GetGameObject().SetActive(false);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Pooled(), 1);
}

TEST(IntegerToStringTest, TextsAreCachedFromMinus2000To10000) {
    struct Case {
        int value;
        std::string text;
        bool shared;
    };
    // Both limits belong to the cached range, so the table tests each limit and its neighbour just
    // outside. Values outside still give the right text, but a new string on every call.
    for (const Case& c :
         {Case{0, "0", true}, Case{-5, "-5", true}, Case{-2000, "-2000", true}, Case{10000, "10000", true},
          Case{-2001, "-2001", false}, Case{10001, "10001", false}, Case{12345, "12345", false}}) {
        SCOPED_TRACE(c.value);
        const auto a = IntegerToString::GetStringValue(c.value);
        const auto b = IntegerToString::GetStringValue(c.value);
        EXPECT_EQ(*a, c.text);
        EXPECT_EQ(*b, c.text);
        // Compares the returned handles, not the texts, which were compared above.
        EXPECT_EQ(a == b, c.shared) << "the same instance inside the range only";
    }
}

} // namespace
