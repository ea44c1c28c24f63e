/*
 * Checks how an input field edits its text around a caret and a selection, first by calling its
 * key and typing methods directly, then through injected keyboard and mouse input over whole
 * frames. The table test resets one shared field for each case, plays the steps and compares text,
 * anchor, caret and change events. The other two tests cover focus: input counts only between
 * gaining focus and ending the edit. Listeners added in SetUp collect the change and end-of-edit
 * texts in the order they arrive.
 */
#include "UIEditFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class InputFieldCaretTest : public UIEditFixture {
protected:
    void SetUp() override {
        UIEditFixture::SetUp();
        RectTransform& rt =
            Rect("Field", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 40});
        rt.GetGameObject().AddComponent<Image>();
        field = &rt.GetGameObject().AddComponent<InputField>();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

// One editing step: a key (with shift or control) or typed characters.
struct Step {
    // None marks a typing step; the runner then sends the typed text and ignores the two modifier
    // flags.
    KeyCode key = KeyCode::None;
    const char* typed = "";
    bool shift = false;
    bool control = false;
};
Step Key(KeyCode k) {
    return {k};
}
Step Shift(KeyCode k) {
    return {k, "", true};
}
Step Type(const char* s) {
    return {KeyCode::None, s};
}

TEST_F(InputFieldCaretTest, EditingAtTheCaret) {
    struct Case {
        const char* name;
        const char* text;
        // Byte offsets into the UTF-8 text, not character counts. In the case with a, a two-byte
        // letter and z, left goes from 3 to 1 in one step, and the backspace then removes the a
        // and leaves the caret at 0. An anchor equal to the caret means no selection; it may also
        // lie after the caret, as in 4 and 1.
        int anchor, caret;
        std::vector<Step> steps;
        const char* expected;
        int expectedAnchor, expectedCaret;
        // Number of change events, one for each typed character that alters the text: XY gives 2,
        // a refused character or a caret move gives 0. Replacing a selection counts once, since
        // removal and insertion are one change.
        int events;
        // An integer field checks each character where it would land: with 12 and the caret at 0,
        // a minus gives -12, End moves to 3, then the second minus is refused and the 3 gives
        // -123, so 2 events.
        InputField::ContentType type = InputField::ContentType::Standard;
        // 0 means no limit. A selection is taken off before the limit applies: hello with a limit
        // of 5 refuses x, but with its first two letters selected it becomes xllo.
        int limit = 0;
    } cases[] = {
        {"typing inside the text", "hello", 2, 2, {Type("XY")}, "heXYllo", 4, 4, 2},
        {"typing replaces the selection", "hello", 1, 4, {Type("a")}, "hao", 2, 2, 1},
        {"backspace deletes before the caret", "hello", 3, 3, {Type("\b")}, "helo", 2, 2, 1},
        {"backspace at the start does nothing", "hello", 0, 0, {Key(KeyCode::Backspace)}, "hello", 0, 0, 0},
        {"delete removes after the caret", "hello", 1, 1, {Key(KeyCode::Delete)}, "hllo", 1, 1, 1},
        {"delete at the end does nothing", "hello", 5, 5, {Key(KeyCode::Delete)}, "hello", 5, 5, 0},
        {"shift-left selects, backspace removes the selection",
         "hello",
         5,
         5,
         {Shift(KeyCode::LeftArrow), Shift(KeyCode::LeftArrow), Type("\b")},
         "hel",
         3,
         3,
         1},
        {"home then shift-end selects all",
         "hello",
         3,
         3,
         {Key(KeyCode::Home), Shift(KeyCode::End)},
         "hello",
         0,
         5,
         0},
        {"select-all then delete empties",
         "hello",
         2,
         2,
         {{KeyCode::A, "", false, true}, Key(KeyCode::Delete)},
         "",
         0,
         0,
         1},
        {"left collapses a selection to its start",
         "hello",
         4,
         1,
         {Key(KeyCode::LeftArrow)},
         "hello",
         1,
         1,
         0},
        {"right collapses a selection to its end",
         "hello",
         4,
         1,
         {Key(KeyCode::RightArrow)},
         "hello",
         4,
         4,
         0},
        {"arrows stop at the ends",
         "ab",
         0,
         0,
         {Key(KeyCode::LeftArrow), Key(KeyCode::End), Key(KeyCode::RightArrow)},
         "ab",
         2,
         2,
         0},
        {"full field refuses typing",
         "hello",
         2,
         2,
         {Type("x")},
         "hello",
         2,
         2,
         0,
         InputField::ContentType::Standard,
         5},
        {"full field still replaces a selection",
         "hello",
         0,
         2,
         {Type("x")},
         "xllo",
         1,
         1,
         1,
         InputField::ContentType::Standard,
         5},
        {"a character is one step",
         "a\xC3\xA9z",
         3,
         3,
         {Key(KeyCode::LeftArrow), Type("\b")},
         "\xC3\xA9z",
         0,
         0,
         1},
        {"backspace removes a whole character", "a\xC3\xA9", 3, 3, {Type("\b")}, "a", 1, 1, 1},
        {"integers take a sign at the front only",
         "12",
         0,
         0,
         {Type("-"), Key(KeyCode::End), Type("-3")},
         "-123",
         4,
         4,
         2,
         InputField::ContentType::IntegerNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Type and limit are set for each case because the field is shared and would keep those of
        // the case before. The text goes in before the caret and anchor, which are offsets into
        // it.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.text);
        field->SetCaretPosition(c.caret);
        field->SetSelectionAnchorPosition(c.anchor);
        changes.clear();
        for (const Step& s : c.steps) {
            if (s.key != KeyCode::None) {
                field->ProcessKey(s.key, s.shift, s.control);
            } else {
                field->ProcessTyping(s.typed);
            }
        }
        EXPECT_EQ(field->GetText(), c.expected);
        EXPECT_EQ(field->SelectionAnchorPosition(), c.expectedAnchor);
        EXPECT_EQ(field->CaretPosition(), c.expectedCaret);
        EXPECT_EQ(static_cast<int>(changes.size()), c.events);
        // A case without events skips this, as back() needs a non-empty vector.
        if (!changes.empty()) {
            EXPECT_EQ(changes.back(), c.expected);
        }
    }
}

TEST_F(InputFieldCaretTest, KeyboardInputEditsOnlyWhileFocusedAndReturnEndsTheEdit) {
    field->SetTextWithoutNotify("abc");
    // Dropped for good, not held back: no x turns up after the field gains focus below.
    Input::InjectText("x");
    PlayerLoop::RunFrame();
    EXPECT_EQ(field->GetText(), "abc") << "not focused";

    field->ActivateInputField();
    EXPECT_EQ(field->CaretPosition(), 3);
    // Keys apply before the frame's typing: the caret moves left, then "X" goes in.
    Input::InjectKey(KeyCode::LeftArrow, true);
    // The caret goes from 3 to 2, so X lands before the c and leaves the caret at 3, the anchor of
    // the next selection.
    Input::InjectText("X");
    PlayerLoop::RunFrame();
    Input::InjectKey(KeyCode::LeftArrow, false);
    EXPECT_EQ(field->GetText(), "abXc");
    // Shift held while home is pressed selects back to the start; typing replaces it.
    Input::InjectKey(KeyCode::LeftShift, true);
    Input::InjectKey(KeyCode::Home, true);
    PlayerLoop::RunFrame();
    Input::InjectKey(KeyCode::LeftShift, false);
    Input::InjectKey(KeyCode::Home, false);
    EXPECT_EQ(field->SelectionAnchorPosition(), 3);
    EXPECT_EQ(field->CaretPosition(), 0);
    Input::InjectText("Z");
    PlayerLoop::RunFrame();
    EXPECT_EQ(field->GetText(), "Zc");
    // Control-A, then a return: the edit ends once, with the text.
    Input::InjectKey(KeyCode::LeftControl, true);
    Input::InjectKey(KeyCode::A, true);
    PlayerLoop::RunFrame();
    Input::InjectKey(KeyCode::LeftControl, false);
    Input::InjectKey(KeyCode::A, false);
    EXPECT_EQ(field->CaretPosition() - field->SelectionAnchorPosition(), 2);
    Input::InjectKey(KeyCode::Return, true);
    // The newline arrives as typed text in the same frame. With everything selected it would
    // replace Zc if it were inserted; the lists below show that it is not.
    Input::InjectText("\n");
    PlayerLoop::RunFrame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"abXc", "Zc"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Zc"});
}

TEST_F(InputFieldCaretTest, ClickFocusesAndClickingElsewhereEndsTheEdit) {
    field->SetTextWithoutNotify("hi");
    Click({960, 540});
    ASSERT_TRUE(field->IsFocused());
    // Lands after hi, not over it: the click that gave focus leaves no selection and the caret at
    // the end.
    Input::InjectText("!");
    PlayerLoop::RunFrame();
    Click({960, 540});
    EXPECT_TRUE(field->IsFocused()) << "a second click keeps the edit going";
    EXPECT_EQ(field->CaretPosition(), 3);
    Click({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"hi!"});
}

} // namespace
