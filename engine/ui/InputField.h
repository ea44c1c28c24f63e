#pragma once

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <functional>
#include <string>

namespace Engine {

class Text;

// Editable single-line text. Typing arrives as the frame's input characters while the field is focused;
// a backspace deletes, a return ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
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
    void ActivateInputField();
    void DeactivateInputField();
    // Types the characters as if from the keyboard.
    void ProcessTyping(std::string_view characters);
    // What the text component shows: the text, or one '*' per character for passwords and pins.
    std::string DisplayText() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    void Set(std::string_view value, bool notify);
    char Validate(int pos, char c) const;

    std::string text;
    bool focused = false;
};

} // namespace Engine
