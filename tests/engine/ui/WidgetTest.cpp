/*
 * Drives toggles, sliders, dropdowns, input fields and the event type beneath them through their
 * own methods. Listeners append what they receive to vectors, so a test checks the final state and
 * also the exact order and number of notifications. Clicks are passed straight to the widgets'
 * click handlers with default event data, so no raycast is involved. Only the input field test
 * runs frames, because injected text has to travel through the player loop.
 */
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "support/UIFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class WidgetTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = &MakeRect("canvas");
        canvas->GetGameObject().AddComponent<Canvas>();
    }
    template <class T> T& Make(std::string_view name) {
        // Puts the widget on a new rectangle under the canvas, so it can be used only after the
        // setup has created the canvas.
        return MakeRect(name, canvas).GetGameObject().AddComponent<T>();
    }
    RectTransform* canvas = nullptr;
};

} // namespace

TEST_F(WidgetTest, UIEventKeepsPersistentListenersOnRemoveAll) {
    UIEvent<std::string, std::string> event;
    std::vector<std::string> got;
    event.AddPersistentListener([&](std::string a, std::string b) { got.push_back("p:" + a + b); });
    // The returned id is the handle for removing this one listener later.
    int id = event.AddListener([&](std::string a, std::string) { got.push_back("r:" + a); });
    event.Invoke("x", "y");
    EXPECT_TRUE(event.RemoveListener(id));
    event.AddListener([&](std::string, std::string b) { got.push_back("r2:" + b); });
    // Drops the listener added just above before it has run, so no "r2:" entry appears. The
    // persistent one survives and receives the second call.
    event.RemoveAllListeners();
    event.Invoke("u", "v");
    EXPECT_EQ(got, (std::vector<std::string>{"p:xy", "r:x", "p:uv"}));
    EXPECT_EQ(event.GetPersistentEventCount(), 1);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto& group = Make<ToggleGroup>("group");
    std::vector<Toggle*> toggles{&Make<Toggle>("a"), &Make<Toggle>("b"), &Make<Toggle>("c")};
    std::vector<std::string> changes;
    for (Toggle* t : toggles) {
        // The toggle pointer is captured by value, because the loop variable changes with each
        // pass. The vector is captured by reference and outlives the calls.
        t->onValueChanged.AddListener(
            [&, t](bool on) { changes.push_back(t->GetGameObject().Name() + (on ? "+" : "-")); });
        // The listener is already attached, so the toggle is switched off silently. Otherwise the
        // expected list would have to include these changes.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(&group);
    }
    toggles[0]->SetIsOn(true);
    PointerEventData click;
    // The group switches the old toggle off before the new one reports that it is on, hence "a-"
    // ahead of "b+".
    toggles[1]->OnPointerClick(click);
    EXPECT_EQ(changes, (std::vector<std::string>{"a+", "a-", "b+"}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
    // The only toggle on cannot be clicked off...
    toggles[1]->OnPointerClick(click);
    EXPECT_TRUE(toggles[1]->IsOn());
    // ...unless the group allows it.
    group.allowSwitchOff = true;
    toggles[1]->OnPointerClick(click);
    EXPECT_FALSE(group.AnyTogglesOn());
    // Not interactable: clicks do nothing.
    toggles[2]->SetInteractable(false);
    // The group has no toggle on at this point, so only the missing interactability can keep this
    // one off.
    toggles[2]->OnPointerClick(click);
    EXPECT_FALSE(toggles[2]->IsOn());
}

TEST_F(WidgetTest, SliderClampsAndRaisesOnChange) {
    auto& slider = Make<Slider>("slider");
    RectTransform& fill = MakeRect("fill", &RectTransform::Of(slider.GetGameObject()));
    slider.fillRect = &fill;
    slider.SetMaxValue(10);
    std::vector<float> values;
    // Attached after the range is set, so the list holds just the changes made by the cases.
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    struct Case {
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {false, 15, 10}, {false, -3, 0}, {false, 2.5f, 2.5f}, {true, 3.6f, 4}, {true, 4.2f, 4}};
    // The cases share one slider and build on each other: the value left by one decides whether
    // the next raises an event, so their order matters.
    for (const auto& c : cases) {
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << c.set;
    }
    // Switching to whole numbers rounds 2.5 to 3; 4.2 rounds to the value already there: no event for it.
    EXPECT_EQ(values, (std::vector<float>{10, 0, 2.5f, 3, 4}));
    // A value of 4 in the range 0 to 10 is 0.4, and the right anchor of the fill follows it.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);
    slider.SetMinValue(5); // the value follows the new range
    EXPECT_FLOAT_EQ(slider.Value(), 5);
}

TEST_F(WidgetTest, DropdownOptionsReplacedAsAWhole) {
    auto& dropdown = Make<Dropdown>("dropdown");
    auto& caption = MakeRect("caption", &RectTransform::Of(dropdown.GetGameObject()))
                        .GetGameObject()
                        .AddComponent<Text>();
    dropdown.captionText = &caption;
    std::vector<int> values;
    dropdown.onValueChanged.AddListener([&](int v) { values.push_back(v); });
    // The first option shows in the caption at once, but no event is raised for it.
    dropdown.AddOptions({"low", "mid", "high"});
    EXPECT_EQ(caption.GetText(), "low");
    dropdown.SetValue(2);
    EXPECT_EQ(caption.GetText(), "high");
    // The value 2 has no option in the new list and becomes 1. This correction is silent: the
    // recorded values at the end do not contain it.
    dropdown.SetOptions({{"one", nullptr}, {"two", nullptr}});
    EXPECT_EQ(dropdown.Value(), 1); // clamped to the new list
    EXPECT_EQ(caption.GetText(), "two");
    // Clamped to 1, the value already there, so again nothing is reported.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.Value(), 1);

    PointerEventData click;
    dropdown.OnPointerClick(click);
    EXPECT_TRUE(dropdown.IsExpanded());
    // Choosing an option closes the list and reports the change.
    dropdown.SelectOption(0);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(values, (std::vector<int>{2, 0}));
}

TEST_F(WidgetTest, InputFieldTypingValidationAndEndEdit) {
    auto& field = Make<InputField>("field");
    auto& label =
        MakeRect("label", &RectTransform::Of(field.GetGameObject())).GetGameObject().AddComponent<Text>();
    field.textComponent = &label;
    field.characterLimit = 6;
    field.contentType = InputField::ContentType::Password;
    std::vector<std::string> changed, ended;
    field.onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    // Returning the null character refuses the typed one; returning the character itself accepts
    // it.
    field.onValidateInput = [](const std::string&, int, char c) { return c == '!' ? '\0' : c; };

    PointerEventData click;
    field.OnPointerClick(click);
    ASSERT_TRUE(field.IsFocused());
    // The text grows to "ab", skips the "!", takes the "c" and loses it again to the backspace.
    // Then "defg" fills it to six characters and the "h" no longer fits.
    Input::InjectText("ab!c\bdefgh");
    PlayerLoop::RunFrame();
    EXPECT_EQ(field.GetText(), "abdefg"); // '!' refused, 'c' erased, cut at six
    // The password type changes the label only: the field itself keeps the real text.
    EXPECT_EQ(label.GetText(), "******");
    // The first report is a single letter, so changes are raised per character and not once for
    // the whole batch.
    EXPECT_EQ(changed.front(), "a");
    // A line break ends the editing: focus is lost and the end event fires once, with the final
    // text.
    Input::InjectText("\n");
    PlayerLoop::RunFrame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abdefg"}));

    // The limit applies to text set from code as well, cutting ten digits to six.
    field.SetText("0123456789");
    EXPECT_EQ(field.GetText(), "012345");
    // With the callback gone, only the content type decides which characters are accepted.
    field.onValidateInput = nullptr;
    field.contentType = InputField::ContentType::IntegerNumber;
    field.SetText("");
    field.ActivateInputField();
    // The minus is accepted at the start, the "a" is refused as no digit, and the second minus is
    // refused because it comes after digits.
    field.ProcessTyping("-1a2-");
    EXPECT_EQ(field.GetText(), "-12");
}
