/*
 * Tests a component that rolls the number in a text from the value shown to a new one over a set
 * time. The fixture puts both on one object, and Watch runs frames and collects the numbers that
 * appear. The tests read the text rather than only the component's fields, so they check what is
 * really displayed, including after a roll is replaced, cut off or shaped by a curve.
 */
#include "widgets/TextNumberJumper.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/text/Text.h"
#include "support/UIFixture.h"

#include <gtest/gtest.h>

using Quern::UI::TextNumberJumper;

namespace {

class TextNumberJumperTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::GameObject& go = MakeRect("Gold").GetGameObject();
        text = &go.AddComponent<Engine::Text>();
        jumper = &go.AddComponent<TextNumberJumper>();
    }

    // Runs frames for `seconds` and returns every value the text showed.
    std::vector<int> Watch(double seconds) {
        std::vector<int> shown;
        const double start = Engine::Time::TimeExact();
        while (Engine::Time::TimeExact() - start < seconds) {
            Engine::PlayerLoop::RunFrame();
            int v = std::stoi(text->GetText());
            if (shown.empty() || shown.back() != v) {
                shown.push_back(v);
            }
        }
        return shown;
    }

    Engine::Text* text = nullptr;
    TextNumberJumper* jumper = nullptr;
};

} // namespace

TEST_F(TextNumberJumperTest, RollsThroughIntermediateValuesAndAnewRollStartsWhereItStands) {
    jumper->SetValue(100, false);
    EXPECT_EQ(text->GetText(), "100");
    jumper->SetValue(500, true);
    // This is half of the 1.5 s roll, so the number must be strictly between 100 and 500
    // afterwards.
    auto firstHalf = Watch(0.75);
    ASSERT_GT(firstHalf.size(), 5u);
    EXPECT_TRUE(std::is_sorted(firstHalf.begin(), firstHalf.end()));
    const int halfway = jumper->CurrentValue();
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 500);
    jumper->SetValue(200, true);
    EXPECT_EQ(jumper->CurrentValue(), halfway); // stopped where it stood, not completed
    // 1.6 s is just longer than a full roll, so the last value seen must be the target itself.
    auto second = Watch(1.6);
    EXPECT_EQ(second.back(), 200);
    EXPECT_TRUE(std::is_sorted(second.rbegin(), second.rend())); // from the shown value down to 200
    EXPECT_EQ(jumper->targetValue, 200);
}

TEST_F(TextNumberJumperTest, ImmediateValuesAndBeginToEnd) {
    jumper->SetValue(300, false);
    EXPECT_EQ(text->GetText(), "300");
    jumper->SetValue(300, true); // already shown: no roll
    EXPECT_EQ(Watch(0.1), std::vector<int>{300});
    jumper->SetValueBeginToEnd(-5, 5, 0.5f);
    EXPECT_EQ(text->GetText(), "-5");
    // The duration passed in is stored in the field, so it also applies to the roll towards 1000
    // below.
    EXPECT_FLOAT_EQ(jumper->JumpDuration, 0.5f);
    EXPECT_EQ(Watch(0.6).back(), 5);
    jumper->SetValue(1000, true);
    Engine::Object::DestroyImmediate(jumper);
    Frames(3); // the roll ended with its component
    EXPECT_NE(text->GetText(), "1000");
}

TEST_F(TextNumberJumperTest, TemplateCurveEasesTheRollAndADamagedOneLeavesTheDefault) {
    // The template sets jumpCurve by its name, so the component's fields are registered before the
    // template is instantiated.
    TextNumberJumper::RegisterFields();
    struct Row {
        const char* curve;
        bool held;
        bool rollsAtOnce;
    };
    for (const Row& row :
         {Row{R"({"interpolation": "step", "times": [0, 0.5], "values": [0, 1]})", true, false},
          Row{R"({"times": [0, 1], "values": [0]})", false, true}}) {
        SCOPED_TRACE(row.curve);
        const Engine::Template stored(nlohmann::json::parse(
            std::string(
                R"({"name": "Roll", "components": [{"type": "TextNumberJumper", "fields": {"jumpCurve": )") +
            row.curve + "}}]}"));
        Engine::GameObject& copy = stored.Instantiate();
        // The curve is handed to the fixture's own jumper, because that is the one driving the
        // text that Watch reads.
        jumper->jumpCurve = copy.GetComponent<TextNumberJumper>()->jumpCurve;
        EXPECT_EQ(jumper->jumpCurve.has_value(), row.held);
        // Sets both rows back to 0. Without it the second row would start at 100, where the first
        // ended, and a roll to the value already shown does nothing.
        jumper->SetValue(0, false);
        jumper->SetValue(100, true);
        // The step curve holds the start for the first half of the 1.5 s roll.
        const std::vector<int> early = Watch(0.7);
        EXPECT_EQ(early.size() > 1, row.rollsAtOnce);
        EXPECT_EQ(Watch(0.9).back(), 100);
        Engine::Object::DestroyImmediate(&copy);
    }
}
