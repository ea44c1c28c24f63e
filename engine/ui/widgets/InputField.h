#pragma once

#include "engine/input/KeyCode.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IUpdateSelectedHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

#include <functional>
#include <string>

namespace Engine {

class Text;

// Editable single-line text with a caret and a selection between the selection anchor and the caret
// (positions are byte offsets into the UTF-8 text, always on character boundaries). While the field is
// focused, each frame's editing keys and typed characters edit the text at the caret; a return or losing
// the selection ends the edit.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9
    };
    // Returns the character to insert, or '\0' to refuse it.
    using OnValidateInput = std::function<char(const std::string& text, int charIndex, char addedChar)>;

    std::string_view TypeName() const override { return "InputField"; }

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    OnValidateInput onValidateInput;
    Ref<Text> textComponent;
    ContentType contentType = ContentType::Standard;
    // 0 for no limit.
    int characterLimit = 0;

    const std::string& GetText() const { return text; }
    // Cut to the character limit; raises value-changed when the text changes.
    void SetText(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
    bool IsFocused() const { return focused; }
    // Focuses the field with the caret at the end.
    void ActivateInputField();
    void DeactivateInputField();

    int CaretPosition() const { return caret; }
    // Moves the caret and drops the selection.
    void SetCaretPosition(int position);
    int SelectionAnchorPosition() const { return anchor; }
    void SetSelectionAnchorPosition(int position);
    bool HasSelection() const { return anchor != caret; }
    void SelectAll();

    // Types the characters at the caret, replacing the selection: '\b' deletes backwards, a return ends
    // the edit, anything else is validated and inserted. Each change raises value-changed.
    void ProcessTyping(std::string_view characters);
    // An editing key: left and right arrows, home and end move the caret (extending the selection with
    // shift), delete and backspace delete, A with control selects all, return ends the edit.
    void ProcessKey(KeyCode key, bool shift = false, bool control = false);
    // What the text component shows: the text, or one '*' per character for passwords and pins.
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    // While focused the field owns the keys: no move or submit reaches the event system.
    void OnUpdateSelected(PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    void Set(std::string_view value, bool notify);
    char Validate(int pos, char c) const;
    void Insert(char c);
    // Replaces the selection, or the range [from, to) when there is none.
    void Replace(int from, int to, std::string_view with);
    void MoveCaret(int position, bool extend);
    int Previous(int position) const;
    int Next(int position) const;
    int Clamp(int position) const;

    std::string text;
    bool focused = false;
    int caret = 0;
    int anchor = 0;
};

} // namespace Engine
