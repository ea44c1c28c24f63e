/*
 * Checks how lines of text travel through a BulletScreen: a line takes a free row, waits in a
 * bounded queue when there is none, and is shown by an item borrowed from a small pool. The
 * fixture supplies the item template and screens with a fixed duration, so that the tests can run
 * the game clock to just before and just after a row or an item is released. The pool and the
 * circular queue are also tested on their own, the queue without a fixture.
 */
#include "widgets/BulletScreen.h"

#include "GameTime.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/RectTransform.h"
#include "support/ServicesFixture.h"
#include "ui/EmojiText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using BrixFramework::BulletsCache;
using BrixFramework::BulletScreen;
using BrixFramework::CircularStringQueue;

namespace {

// Each entry ends in a space, as in "b:2 d:3 ", and an empty queue gives an empty string.
std::string Texts(const CircularStringQueue& q) {
    std::string out;
    for (const auto& e : q.Entries()) {
        out += e.text + ":" + std::to_string(e.type) + " ";
    }
    return out;
}

class BulletScreenTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        Quern::UI::EmojiText::RegisterFields();
        // An active template parked under an inactive holder, as a loaded template is.
        Engine::GameObject& holder = Engine::GameObject::Create("Templates");
        holder.SetActive(false);
        Engine::GameObject& item = Engine::GameObject::Create("Bullet");
        item.GetTransform().SetParent(&holder.GetTransform(), false);
        Engine::RectTransform::Of(item);
        item.AddComponent<Quern::UI::EmojiText>();
        bulletTemplate = &item;
    }

    // A screen whose rows all last `duration` seconds.
    BulletScreen& MakeScreen(float duration = 15, Engine::GameObject* itemTemplate = nullptr) {
        Engine::GameObject& go = Engine::GameObject::Create("Screen");
        // The object stays inactive until the fields are set. On an active object the rows are
        // laid out as soon as the component is added, which would be too early for the duration
        // and ratio given here.
        go.SetActive(false);
        auto& screen = go.AddComponent<BulletScreen>();
        screen.DefaultDuartion = duration;
        // With no random part each row lasts exactly the given duration, which lets the tests time
        // it to a tenth of a second.
        screen.SpeedRandomRatio = 0;
        screen.BulletTemplate = itemTemplate != nullptr ? itemTemplate : bulletTemplate;
        go.SetActive(true);
        return screen;
    }

    Engine::GameObject* bulletTemplate = nullptr;
};

} // namespace

TEST_F(BulletScreenTest, RowsFillTheMiddleOfTheScreenWithSpreadDurations) {
    // Built without MakeScreen, so the component's own defaults apply. The rows run from -54 down
    // to -54 - 81 * 11 = -945, and durations of 12 to 18 s lie within 20 percent of 15 s.
    Engine::GameObject& go = Engine::GameObject::Create("Screen");
    auto& screen = go.AddComponent<BulletScreen>();
    ASSERT_EQ(screen.RowPosY().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(screen.RowPosY()[static_cast<size_t>(i)], -54 - 81 * i);
        float d = screen.RowSpeeds()[static_cast<size_t>(i)];
        EXPECT_GE(d, 12.0f);
        EXPECT_LE(d, 18.0f);
    }
    EXPECT_EQ(screen.AvailableRowNum(), 12);
}

TEST_F(BulletScreenTest, FullRowsQueueLinesAndAFullQueueOverwritesTheOldest) {
    BulletScreen& screen = MakeScreen();
    for (int n = 1; n <= 113; ++n) {
        screen.AddBullet("line " + std::to_string(n), n % 4);
    }
    EXPECT_EQ(screen.AvailableRowNum(), 0);
    EXPECT_EQ(screen.GetTransform().ChildCount(), 12);
    const auto entries = screen.TextQueue()->Entries();
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.front().text, "line 14");
    EXPECT_EQ(entries.back().text, "line 113");
    // Every row carries its own line, at its own height.
    std::set<float> heights;
    // The set merges equal heights, so a size of 12 means that no two lines share a row.
    for (int i = 0; i < 12; ++i) {
        heights.insert(screen.GetTransform().GetChild(i).LocalPosition().y);
    }
    EXPECT_EQ(heights.size(), 12u);
    screen.AddBullet("", 1);
    EXPECT_EQ(screen.TextQueue()->Count(), 100);
    screen.ClearAll();
    EXPECT_EQ(screen.AvailableRowNum(), 12);
    EXPECT_EQ(screen.TextQueue()->Count(), 0);
}

TEST_F(BulletScreenTest, ARowStaysBusyForItsShareOfTheLineLength) {
    struct Case {
        int length;
        float rowTime;
    };
    // The times fit 15 s * length / 40: 10 letters give 3.75 s, 2 would give 0.75 s but are held
    // at 1 s, and 60 would give 22.5 s but stop at the full 15 s.
    for (const Case& c : {Case{10, 3.75f}, Case{2, 1.0f}, Case{60, 15.0f}}) {
        BulletScreen& screen = MakeScreen();
        const double start = Engine::Time::TimeExact();
        screen.AddBullet(std::string(static_cast<size_t>(c.length), 'x'), 0);
        EXPECT_EQ(screen.AvailableRowNum(), 11);
        // The release is checked from both sides: with 10 letters the row is still busy at 3.65 s
        // and free at 3.85 s.
        RunTo(start, c.rowTime - 0.1f);
        EXPECT_EQ(screen.AvailableRowNum(), 11) << c.length;
        RunTo(start, c.rowTime + 0.1f);
        EXPECT_EQ(screen.AvailableRowNum(), 12) << c.length;
        // The line of 60 letters has already run to 15.1 s here, past the moment at which the pool
        // must still be empty.
        if (c.rowTime < 14) {
            // The item goes back to the pool 0.1 s before the row's duration has passed.
            RunTo(start, 14.8f);
            EXPECT_EQ(screen.Cache()->Count(), 0) << c.length;
            RunTo(start, 15.0f);
            EXPECT_EQ(screen.Cache()->Count(), 1) << c.length;
        }
        Engine::Object::DestroyImmediate(&screen.GetGameObject());
    }
}

TEST_F(BulletScreenTest, FreedRowTakesTheOldestWaitingLine) {
    BulletScreen& screen = MakeScreen(15);
    for (int n = 0; n < 12; ++n) {
        screen.AddBullet("short", 0); // free again after 1.875 s
    }
    screen.AddBullet("waiting", 2);
    EXPECT_EQ(screen.TextQueue()->Count(), 1);
    // All twelve rows free at 1.875 s and one of them takes "waiting", whose 7 letters hold it for
    // 2.625 s, so 11 are free at 2 s.
    RunFor(2);
    EXPECT_EQ(screen.TextQueue()->Count(), 0);
    EXPECT_EQ(screen.AvailableRowNum(), 11);
    bool shown = false;
    for (int i = 0; i < screen.GetTransform().ChildCount(); ++i) {
        auto* item = screen.GetTransform().GetChild(i).GetGameObject().GetComponent<Quern::UI::EmojiText>();
        shown = shown || (item->GetGameObject().ActiveSelf() && item->GetText() == "waiting");
    }
    EXPECT_TRUE(shown);
}

TEST_F(BulletScreenTest, LinesAddedWhileInactiveWaitForALaterLine) {
    BulletScreen& screen = MakeScreen(15);
    screen.SetEnabled(false);
    screen.AddBullet("early one", 1);
    screen.AddBullet("early two", 1);
    EXPECT_EQ(screen.TextQueue()->Count(), 2);
    screen.SetEnabled(true);
    RunFor(3);
    EXPECT_EQ(screen.TextQueue()->Count(), 2); // nothing frees a row yet
    screen.AddBullet("now", 1);                // its row is free again after 1.125 s
    // Enabling the screen does not empty the queue; a row that frees takes the next line. "now"
    // goes straight to a row, ahead of the two older lines, and its release lets "early one" in,
    // which leaves one line waiting and one row busy.
    RunFor(1.2f);
    EXPECT_EQ(screen.TextQueue()->Count(), 1);
    EXPECT_EQ(screen.AvailableRowNum(), 11);
}

TEST_F(BulletScreenTest, TemplateWithoutEmojiTextLeavesNoCloneAndFreesTheRow) {
    Engine::GameObject& plain = Engine::GameObject::Create("Plain");
    plain.SetActive(false);
    BulletScreen& screen = MakeScreen(15, &plain);
    screen.AddBullet("hello", 0);
    // The frame lets a deferred removal take effect before the children are counted.
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(screen.GetTransform().ChildCount(), 0);
    EXPECT_EQ(screen.AvailableRowNum(), 12);
}

TEST_F(BulletScreenTest, PoolKeepsTenItemsWithTheirOwnAnimatedMaterial) {
    Engine::GameObject& parent = Engine::GameObject::Create("Parent");
    BulletsCache cache(bulletTemplate);
    std::vector<Quern::UI::EmojiText*> items;
    for (int i = 0; i < 11; ++i) {
        items.push_back(cache.Fetch(parent.GetTransform()));
        ASSERT_NE(items.back(), nullptr);
        EXPECT_TRUE(items.back()->GetMaterial().IsKeywordEnabled("UV_ANI_ENABLE"));
    }
    EXPECT_NE(&items[0]->GetMaterial(), &items[1]->GetMaterial());
    for (auto* item : items) {
        cache.Return(item);
    }
    EXPECT_EQ(cache.Count(), 10);
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(parent.GetTransform().ChildCount(), 10);
    // The last one returned comes out first, active again.
    Quern::UI::EmojiText* again = cache.Fetch(parent.GetTransform());
    // items[10] came back to a full pool and was dropped, so items[9] is the last one kept.
    EXPECT_EQ(again, items[9]);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    cache.Clear();
    Engine::PlayerLoop::RunFrame();
    // Clear removes the nine items still in the pool; the one fetched again is on loan and stays.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

TEST(CircularStringQueueTest, ClearByTypeCompactsInOrderAcrossTheWrap) {
    struct Case {
        int dequeueFirst; // moves the start so that the entries wrap
        std::vector<std::pair<std::string, int>> lines;
        int type;
        std::string left;
        int endAfterStart;
    };
    const std::vector<std::pair<std::string, int>> abcd{{"a", 1}, {"b", 2}, {"c", 1}, {"d", 3}};
    const Case cases[] = {
        {0, abcd, 1, "b:2 d:3 ", 2},         {3, abcd, 1, "b:2 d:3 ", 2},
        {3, abcd, 4, "a:1 b:2 c:1 d:3 ", 4}, // nothing removed: no index moves
        {2, abcd, 2, "a:1 c:1 d:3 ", 3},     {1, {{"a", 1}, {"b", 1}}, 1, "", 0},
    };
    for (const Case& c : cases) {
        CircularStringQueue q(5, true);
        // Each pair moves start and end on by one. After three, "a" to "d" fill slots 3, 4, 0 and
        // 1; clearing type 1 then moves "b" to slot 3 and "d" to slot 4, and the end wraps to 0.
        for (int i = 0; i < c.dequeueFirst; ++i) {
            q.EnQueue("x", 9);
            q.DeQueue();
        }
        for (const auto& [text, type] : c.lines) {
            q.EnQueue(text, type);
        }
        const int start = q.StartIndex(), end = q.EndIndex();
        q.ClearByType(c.type);
        EXPECT_EQ(Texts(q), c.left);
        EXPECT_EQ(q.StartIndex(), start);
        // Adding 5 keeps the difference from going negative once the end has wrapped: start 3 and
        // end 0 give 2.
        EXPECT_EQ((q.EndIndex() - q.StartIndex() + 5) % 5, c.endAfterStart % 5);
        // Sixteen characters are four entries, so nothing was removed and the end must not have
        // moved either.
        if (c.left.size() == 16) {
            EXPECT_EQ(q.EndIndex(), end);
        }
        // Lines after a compaction go on where it ended.
        q.EnQueue("z", 0);
        EXPECT_EQ(q.Entries().back().text, "z");
    }
}

TEST(CircularStringQueueTest, FullQueueOverwritesOrDrops) {
    CircularStringQueue over(3, true), keep(3, false);
    for (const char* t : {"a", "b", "c", "d", ""}) {
        over.EnQueue(t, 0);
        keep.EnQueue(t, 0);
    }
    // The empty text is ignored: had it been stored, it would have pushed "b" out of the
    // overwriting queue.
    EXPECT_EQ(Texts(over), "b:0 c:0 d:0 ");
    EXPECT_EQ(Texts(keep), "a:0 b:0 c:0 ");
    EXPECT_EQ(over.DeQueue(), "b");
    EXPECT_EQ(over.Count(), 2);
    over.Clear();
    // An empty queue answers with no value, which a caller can tell from a text.
    EXPECT_EQ(over.DeQueue(), std::nullopt);
    EXPECT_EQ(over.StartIndex() + over.EndIndex(), 0);
}
