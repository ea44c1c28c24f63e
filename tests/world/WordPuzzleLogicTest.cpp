#include "world/WordPuzzleLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using GamePlay::WordPuzzleLogic;

class WordPuzzleLogicTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Random::InitState(11);
        Engine::GameObject& root = Engine::GameObject::Create("Puzzle");
        Engine::GameObject& row = Child(root, "Row");
        group = &row.AddComponent<Engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject& cell = Child(row, "Cell" + std::to_string(i));
            texts.push_back(&Child(cell, "Text").AddComponent<Engine::Text>());
        }
        hint = &Child(root, "Hint").AddComponent<Engine::Text>();
        puzzle = &root.AddComponent<WordPuzzleLogic>();
        puzzle->hintText = hint;
    }
    static Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        return go;
    }
    // Lays the cells out as the player would.
    void Spell(const std::vector<std::string>& chars) {
        for (size_t i = 0; i < chars.size(); ++i) {
            texts[i]->SetText(chars[i]);
        }
    }

    WordPuzzleLogic* puzzle = nullptr;
    Engine::HorizontalLayoutGroup* group = nullptr;
    Engine::Text* hint = nullptr;
    std::vector<Engine::Text*> texts;
};

TEST_F(WordPuzzleLogicTest, AnswersSplitOnBothCommasAndTheCellsShowAShuffleThatSpellsNoAnswer) {
    ASSERT_TRUE(puzzle->SetQuestion("春夏秋冬", "，四季变化, 冬秋夏春 ,"));
    EXPECT_EQ(puzzle->Answers(), (std::vector<std::string>{"春夏秋冬", "四季变化", "冬秋夏春"}));
    EXPECT_EQ(hint->GetText(), "来点提示吧");
    EXPECT_EQ(puzzle->TipsText(), "春夏");
    EXPECT_FLOAT_EQ(group->spacing, 60);
    EXPECT_TRUE(texts[3]->GetGameObject().GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(texts[4]->GetGameObject().GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(puzzle->CheckResult()) << puzzle->GetCurrWord();
    Spell({"冬", "秋", "夏", "春"});
    EXPECT_EQ(puzzle->GetCurrWord(), "冬秋夏春");
    EXPECT_TRUE(puzzle->CheckResult());
    puzzle->onShowTips();
    EXPECT_EQ(hint->GetText(), "词组的开头为：春夏");

    // With the word itself the only answer, neither a shuffle nor the forced swap can spell it.
    for (int maxCount : {3, 0}) {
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
    hint->SetText("");
    for (const char* word : {"ab", "abcdef", "a😀b"}) {
        EXPECT_FALSE(puzzle->SetQuestion(word, "")) << word;
        EXPECT_EQ(puzzle->Question().size(), 5u) << "the previous question stays";
    }
    EXPECT_EQ(hint->GetText(), "来点提示吧") << "reset anyway";
    puzzle->MaxRandomCount = 0;
    ASSERT_TRUE(puzzle->SetQuestion("aaa", ""));
    EXPECT_EQ(puzzle->Answers(), std::vector<std::string>{"aaa"});
    EXPECT_TRUE(puzzle->CheckResult());
    Spell({"b", "a", "a"});
    EXPECT_FALSE(puzzle->CheckResult());
}

} // namespace
