/*
 * Runs a pool of rising message tips in game time and checks their timing, stacking and reuse.
 * Messages wait in a list and are shown one after another; a shown tip is listed in Cells, oldest
 * first, and goes back to the pool once it has faded. The tests stop the clock between the
 * expected events, with some room for frames that run past the requested time.
 */
#include "widgets/MsgMovePool.h"

#include "GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"
#include "widgets/MsgMoveCell.h"

#include <gtest/gtest.h>

using Quern::UI::MsgMoveCell;
using Quern::UI::MsgMovePool;

namespace {

// Keeps the tip template and the pool that makes its tips from it; the tests reach the tips only
// through the pool.
class MsgMovePoolTest : public UIFixture {
protected:
    // A tip template (background, icon, text) parked under an inactive holder.
    void SetUp() override {
        UIFixture::SetUp();
        // The fields of the built-in widgets and of the tip are registered before the pool makes
        // its first copy of the template.
        Engine::UIFieldRegistration::Register();
        MsgMoveCell::RegisterFields();
        Engine::GameObject& holder = Engine::GameObject::Create("Templates");
        holder.SetActive(false);
        Engine::RectTransform& tip = MakeRect("Tip");
        tip.GetTransform().SetParent(&holder.GetTransform(), false);
        tip.GetGameObject().AddComponent<Engine::Image>();
        // The icon is added before the text and so is child 0, which is how the icon test finds
        // it.
        MakeRect("Icon", &tip).GetGameObject().AddComponent<Engine::Image>();
        MakeRect("Text", &tip).GetGameObject().AddComponent<Engine::Text>();
        tip.GetGameObject().AddComponent<MsgMoveCell>();
        pool = &MakeRect("Tips").GetGameObject().AddComponent<MsgMovePool>();
        pool->Cell = &tip.GetGameObject();
    }

    static std::string TextOf(MsgMoveCell* cell) {
        return cell->GetGameObject().GetComponentInChildren<Engine::Text>(true)->GetText();
    }

    MsgMovePool* pool = nullptr;
};

} // namespace

TEST_F(MsgMovePoolTest, TipsRiseOnePerSecondAndStackAboveTheNewest) {
    const double start = Engine::Time::TimeExact();
    pool->ShowMsg("a", "", "", "");
    pool->ShowMsg("b", "", "", "");
    pool->ShowMsg("c", "", "", "");
    RunTo(start, 0.5);
    ASSERT_EQ(pool->Cells().size(), 1u);
    RunTo(start, 1.5);
    ASSERT_EQ(pool->Cells().size(), 2u);
    // The third tip starts after about two seconds and rises for one, so by 3.2 it has come to
    // rest.
    RunTo(start, 3.2);
    auto cells = pool->Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(TextOf(cells[0]), "a");
    EXPECT_EQ(TextOf(cells[2]), "c");
    const float newest = cells[2]->GetTransform().LocalPosition().y;
    // The newest tip rests at 30 and pushes the older ones up by 30 apiece, which leaves the three
    // at 90, 60 and 30.
    EXPECT_NEAR(newest, 30, 1e-3);
    EXPECT_NEAR(cells[1]->GetTransform().LocalPosition().y, newest + 30, 1e-3);
    EXPECT_NEAR(cells[0]->GetTransform().LocalPosition().y, newest + 60, 1e-3);
}

TEST_F(MsgMovePoolTest, SixthTipForcesTheOldestOutWithoutASecondFade) {
    const double start = Engine::Time::TimeExact();
    // Makes the pool produce six numbered messages by itself, starting with "0"; it sets the
    // counter back to zero when it has taken them.
    pool->testMsgCount = 6;
    // The sixth tip appears just after 5 s and the forced fade lasts 0.5 s, so at 5.25 the oldest
    // is still listed beside the five others.
    RunTo(start, 5.25); // five tips risen (a frame between them), the sixth shown
    auto cells = pool->Cells();
    ASSERT_EQ(cells.size(), 6u);
    MsgMoveCell* oldest = cells[0];
    EXPECT_EQ(TextOf(oldest), "0");
    RunTo(start, 5.8); // 0.5 s forced fade
    EXPECT_EQ(pool->Cells().size(), 5u);
    EXPECT_EQ(pool->PooledCount(), 1);
    EXPECT_FALSE(oldest->GetGameObject().ActiveSelf());
    RunTo(start, 7.5); // its own fade-out would have ended by now: it stays in the pool once
    EXPECT_EQ(pool->PooledCount(), 1);
    EXPECT_EQ(pool->testMsgCount, 0);
}

TEST_F(MsgMovePoolTest, ReusedTipShowsOrHidesItsIcon) {
    pool->msgMaxCount = 0; // each tip is forced out as soon as it shows
    const double start = Engine::Time::TimeExact();
    pool->ShowMsg("with icon", "UI/Atlas/Icons", "coin", "");
    // Within the 0.5 s forced fade, so the tip is still listed and can be looked at.
    RunTo(start, 0.2);
    MsgMoveCell* cell = pool->Cells().at(0);
    Engine::GameObject& icon = cell->GetTransform().GetChild(0).GetGameObject();
    EXPECT_TRUE(icon.ActiveSelf());
    RunTo(start, 1.2);
    ASSERT_EQ(pool->PooledCount(), 1);
    pool->ShowMsg("plain", "", "", "");
    RunTo(start, 1.4);
    ASSERT_EQ(pool->Cells().size(), 1u);
    // The same object comes back from the pool, so the icon shown for the first message has to be
    // hidden again for this one.
    EXPECT_EQ(pool->Cells()[0], cell);
    EXPECT_FALSE(icon.ActiveSelf());
    // A negative count is only reset to zero and queues nothing.
    pool->testMsgCount = -2;
    Frames(1);
    EXPECT_EQ(pool->testMsgCount, 0);
    EXPECT_TRUE(pool->WaitList().empty());
}
