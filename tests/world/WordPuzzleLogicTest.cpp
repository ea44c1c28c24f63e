/*
 * Plays a word puzzle much as a user would and checks what it shows, accepts and refuses. The
 * fixture builds the scene by hand, adds the puzzle last and lets two frames pass; a test then
 * sets a question and reads the word back from the cells. Letters are rearranged either by writing
 * straight into the texts or by injected mouse input, which goes through the event system one
 * frame per step.
 */
#include "world/WordPuzzleLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "support/ServicesFixture.h"
#include "widgets/DragAndDropCell.h"
#include "widgets/DragAndDropItem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using BrixFramework::EffectSystem::LazyEffectPlayer;
using GamePlay::WordPuzzleLogic;
using Quern::UI::DragAndDropCell;
using Quern::UI::DragAndDropItem;

// A puzzle on a screen-space canvas over a row of five 100 x 100 drag-and-drop cells (the last one
// inactive), each holding an item with a text; the three puzzle effects packed as templates.
class WordPuzzleLogicTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // The three templates have the same content, so the tests tell effects apart by path and
        // not by what gets loaded.
        for (const char* n : {"01", "02", "03"}) {
            WriteText(source / ("UI/Effects/Common/efx_PuzzleOutside_" + std::string(n) + ".prefab"),
                      R"({"name": "Puzzle", "components": [{"type": "EffectController"}]})");
        }
    }

    void SetUp() override {
        ServicesFixture::SetUp();
        BrixFramework::EffectFactory::Init();
        Engine::Random::InitState(11);
        Engine::GameObject& es = Engine::GameObject::Create("EventSystem");
        es.AddComponent<Engine::EventSystem>();
        es.AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject& root = Rect("Puzzle", nullptr).GetGameObject();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::GraphicRaycaster>();
        Engine::RectTransform& row = Rect("Row", &root);
        row.SetSizeDelta({1000, 100});
        group = &row.GetGameObject().AddComponent<Engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 5; ++i) {
            Engine::RectTransform& cell = Rect("Cell" + std::to_string(i), &row.GetGameObject());
            cell.SetSizeDelta({100, 100});
            cell.GetGameObject().AddComponent<Engine::Image>();
            cells.push_back(&cell.GetGameObject().AddComponent<DragAndDropCell>());
            Engine::RectTransform& item = Rect("Item", &cell.GetGameObject());
            item.SetSizeDelta({80, 80});
            item.GetGameObject().AddComponent<Engine::Image>();
            items.push_back(&item.GetGameObject().AddComponent<DragAndDropItem>());
            Engine::Text& text =
                Rect("Text", &item.GetGameObject()).GetGameObject().AddComponent<Engine::Text>();
            text.raycastTarget = false;
            texts.push_back(&text);
        }
        // Switched off before the puzzle exists, so the drag test can show that the puzzle reaches
        // inactive cells as well.
        cells[4]->GetGameObject().SetActive(false);
        hint = &Rect("Hint", &root).GetGameObject().AddComponent<Engine::Text>();
        puzzle = &root.AddComponent<WordPuzzleLogic>();
        puzzle->hintText = hint;
        Frames(2);
    }

    static Engine::RectTransform& Rect(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        if (parent != nullptr) {
            go.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        return Engine::RectTransform::Of(go);
    }

    // Lays the cells out as the player would.
    void Spell(const std::vector<std::string>& chars) {
        // Writes by set-up index, so the letters read in cell order only before a drag. Takes at
        // most five entries; texts beyond them keep their letters.
        for (size_t i = 0; i < chars.size(); ++i) {
            texts[i]->SetText(chars[i]);
        }
    }

    // Usable as a mouse position because world and screen coordinates coincide on this canvas.
    static Engine::Vector2 At(const DragAndDropCell& cell) {
        const Engine::Vector3 p = cell.GetTransform().Position();
        return {p.x, p.y};
    }

    // A `press` of +1 pushes the button, -1 lets it go and 0 only moves, leaving the button as it
    // was. The frame lets the event system see the change.
    static void Mouse(Engine::Vector2 at, int press = 0) {
        Engine::Input::InjectMousePosition(at);
        if (press != 0) {
            Engine::Input::InjectMouseButton(0, press > 0);
        }
        Frames(1);
    }

    // Presses on `from`, drags past the threshold, moves to `to` and runs `whileOver` there before
    // releasing.
    static void Drag(const DragAndDropCell& from, Engine::Vector2 to,
                     const std::function<void()>& whileOver) {
        Mouse(At(from));
        Mouse(At(from), +1);
        Mouse(At(from) + Engine::Vector2{0, 20});
        // Stops 5 short of the target first, still inside a cell 100 wide, so the last step is a
        // move made within the cell.
        Mouse(to + Engine::Vector2{-5, 0});
        Mouse(to);
        whileOver();
        Mouse(to, -1);
    }

    static LazyEffectPlayer* Player(const Engine::Component& c) {
        return c.GetGameObject().GetComponent<LazyEffectPlayer>();
    }

    // Gives -1 for an item without a canvas of its own, which is how the drag test sees that a
    // disabled puzzle set no order.
    static int Order(const DragAndDropItem& item) {
        const auto* canvas = item.GetGameObject().GetComponent<Engine::Canvas>();
        return canvas != nullptr ? canvas->SortingOrder() : -1;
    }

    WordPuzzleLogic* puzzle = nullptr;
    Engine::HorizontalLayoutGroup* group = nullptr;
    Engine::Text* hint = nullptr;
    // Entry i of the three lists starts out as one cell with its item and text. A drag moves the
    // item and its text to another cell, while `cells` keeps its order.
    std::vector<DragAndDropCell*> cells;
    std::vector<DragAndDropItem*> items;
    std::vector<Engine::Text*> texts;
};

TEST_F(WordPuzzleLogicTest, AnswersSplitOnBothCommasAndTheCellsShowAShuffleThatSpellsNoAnswer) {
    // Ideographic and no-break spaces count as white space too.
    ASSERT_TRUE(puzzle->SetQuestion("春夏秋冬", "\u3000，冬春夏秋\u00A0，\u3000 ,"));
    // The word comes first. The text splits into an ideographic space, an answer, more white space
    // and nothing: the white pieces are trimmed to empty strings and stay, while the piece after
    // the last comma, empty from the start, is dropped.
    EXPECT_EQ(puzzle->Answers(), (std::vector<std::string>{"春夏秋冬", "", "冬春夏秋", ""}));
    ASSERT_TRUE(puzzle->SetQuestion("春夏秋冬", "，四季变化, 冬秋夏春 ,"));
    // Here the pieces at both ends are empty before trimming, so neither is kept.
    EXPECT_EQ(puzzle->Answers(), (std::vector<std::string>{"春夏秋冬", "四季变化", "冬秋夏春"}));
    EXPECT_EQ(hint->GetText(), "来点提示吧");
    EXPECT_EQ(puzzle->TipsText(), "春夏");
    EXPECT_FLOAT_EQ(group->spacing, 60);
    EXPECT_TRUE(cells[3]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(cells[4]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(puzzle->CheckResult()) << puzzle->GetCurrWord();
    // Spells the third answer and not the word itself, so matching any listed answer is enough.
    Spell({"冬", "秋", "夏", "春"});
    EXPECT_EQ(puzzle->GetCurrWord(), "冬秋夏春");
    EXPECT_TRUE(puzzle->CheckResult());
    puzzle->onShowTips();
    EXPECT_EQ(hint->GetText(), "词组的开头为：春夏");

    // With the word itself the only answer, neither a shuffle nor the forced swap can spell it.
    for (int maxCount : {3, 0}) {
        // Zero leaves no random tries, so the order comes from the forced swap alone.
        puzzle->MaxRandomCount = maxCount;
        for (int seed = 0; seed < 40; ++seed) {
            Engine::Random::InitState(static_cast<uint32_t>(seed));
            ASSERT_TRUE(puzzle->SetQuestion("abc", ""));
            EXPECT_FALSE(puzzle->CheckResult()) << seed << ": " << puzzle->GetCurrWord();
        }
    }
    EXPECT_EQ(puzzle->TipsText(), "a");
    EXPECT_FLOAT_EQ(group->spacing, 120);
}

TEST_F(WordPuzzleLogicTest, WordsOutsideThreeToFiveOrWithSurrogatesAreRefusedAndAlikeOnesStillSwap) {
    ASSERT_TRUE(puzzle->SetQuestion("abcde", ""));
    EXPECT_FLOAT_EQ(group->spacing, 20);
    // Emptied so that the check after the loop proves a refused question still resets the hint.
    hint->SetText("");
    // Too short, too long, and one with an emoji that takes two UTF-16 units. Counted as 3
    // characters or as 4 units the last would fit the range, so it is the surrogate pair that gets
    // it refused.
    for (const char* word : {"ab", "abcdef", "a😀b"}) {
        EXPECT_FALSE(puzzle->SetQuestion(word, "")) << word;
        EXPECT_EQ(puzzle->Question().size(), 5u) << "the previous question stays";
    }
    EXPECT_EQ(hint->GetText(), "来点提示吧") << "reset anyway";
    puzzle->MaxRandomCount = 0;
    // Any order of three equal letters spells the answer, so the search for a wrong order has to
    // give up and still return true.
    ASSERT_TRUE(puzzle->SetQuestion("aaa", ""));
    EXPECT_EQ(puzzle->Answers(), std::vector<std::string>{"aaa"});
    EXPECT_TRUE(puzzle->CheckResult());
    Spell({"b", "a", "a"});
    EXPECT_FALSE(puzzle->CheckResult());
}

TEST_F(WordPuzzleLogicTest, DraggingACharacterOntoAnotherCellSwapsThemWithEffectsAndSortingOrders) {
    for (DragAndDropCell* cell : cells) {
        EXPECT_EQ(cell->SelectedEffect, puzzle->CellSelectedEffect) << "inactive cells too";
    }
    ASSERT_TRUE(puzzle->SetQuestion("abc", ""));
    const std::string before = puzzle->GetCurrWord();
    DragAndDropItem* dragged = items[0];
    DragAndDropItem* resident = items[1];
    Drag(*cells[0], At(*cells[1]), [&] {
        Frames(10); // the effects load
        EXPECT_EQ(DragAndDropItem::draggedItem.Get(), dragged);
        EXPECT_EQ(Order(*dragged), puzzle->SelectedSortingOrder);
        ASSERT_NE(Player(*dragged), nullptr);
        EXPECT_EQ(Player(*dragged)->EffectPath, puzzle->ItemSelectedEffect);
        EXPECT_NE(Player(*dragged)->Current(), nullptr) << "the pick-up effect plays";
        ASSERT_NE(Player(*cells[1]), nullptr) << "the cell under the pointer lights up";
        EXPECT_EQ(Player(*cells[1])->EffectPath, puzzle->CellSelectedEffect);
        EXPECT_TRUE(Player(*cells[1])->IsPlaying());
    });
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), nullptr);
    EXPECT_EQ(dragged->GetTransform().Parent(), &cells[1]->GetTransform());
    EXPECT_EQ(resident->GetTransform().Parent(), &cells[0]->GetTransform());
    // Single-byte letters let `substr` swap the first two: "bca" becomes "cba".
    EXPECT_EQ(puzzle->GetCurrWord(), before.substr(1, 1) + before.substr(0, 1) + before.substr(2));
    EXPECT_EQ(Order(*dragged), puzzle->NormalSortingOrder);
    EXPECT_EQ(Player(*dragged)->EffectPath, puzzle->ItemPutDownEffect);
    EXPECT_FALSE(Player(*cells[1])->IsPlaying()) << "the drop stops the cell's effect";

    // Dropped outside every cell, an item goes back; a disabled puzzle leaves effects and orders alone.
    puzzle->SetEnabled(false);
    // Uses an item not dragged before, since one picked up under the enabled puzzle would already
    // have a canvas and a player.
    Drag(*cells[2], {1200, 700}, [&] { EXPECT_EQ(Order(*items[2]), -1); });
    EXPECT_EQ(items[2]->GetTransform().Parent(), &cells[2]->GetTransform());
    EXPECT_EQ(Player(*items[2]), nullptr);
    EXPECT_EQ(puzzle->GetCurrWord(), before.substr(1, 1) + before.substr(0, 1) + before.substr(2));
}

} // namespace
