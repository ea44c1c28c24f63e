/*
 * Holds a field's text and edits it at the end, one typed character at a time. While the field is
 * focused, Update passes the frame's characters to ProcessTyping, which filters them through
 * Validate and stores them through Set. Set alone changes the text, so it also refreshes the text
 * component and raises the change event.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace Engine {

void InputField::Set(std::string_view value, bool notify) {
    std::string next(value);
    // Cutting comes before the comparison: with a limit of 3 and the text "abc", setting "abcd"
    // changes nothing and raises no event.
    if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) {
        next.resize(static_cast<size_t>(characterLimit));
    }
    if (next == text) {
        return;
    }
    text = std::move(next);
    if (textComponent) {
        textComponent->SetText(DisplayText());
    }
    if (notify) {
        onValueChanged.Invoke(text);
    }
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        return std::string(text.size(), '*');
    }
    return text;
}

char InputField::Validate(int pos, char c) const {
    // A custom validator replaces the content type rules altogether, and may return a different
    // character from the one typed.
    if (onValidateInput) {
        return onValidateInput(text, pos, c);
    }
    // The cctype functions need a value in the unsigned char range; passing a negative char is
    // undefined behaviour.
    auto u = static_cast<unsigned char>(c);
    switch (contentType) {
    case ContentType::IntegerNumber:
        return std::isdigit(u) || (c == '-' && pos == 0 && text.find('-') == std::string::npos) ? c : '\0';
    case ContentType::Pin:
        return std::isdigit(u) ? c : '\0';
    case ContentType::DecimalNumber:
        if (c == '.' && text.find('.') == std::string::npos) {
            return c;
        }
        return std::isdigit(u) || (c == '-' && pos == 0) ? c : '\0';
    case ContentType::Alphanumeric:
        return std::isalnum(u) ? c : '\0';
    default:
        return c;
    }
}

void InputField::ProcessTyping(std::string_view characters) {
    for (char c : characters) {
        if (c == '\b') {
            if (!text.empty()) {
                SetText(std::string_view(text).substr(0, text.size() - 1));
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            DeactivateInputField();
            // The rest of the batch is dropped: "ab\ncd" adds only "ab".
            return;
        }
        if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) {
            continue;
        }
        if (char accepted = Validate(static_cast<int>(text.size()), c); accepted != '\0') {
            SetText(text + accepted);
        }
    }
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        focused = true;
    }
}

void InputField::DeactivateInputField() {
    if (focused) {
        // Cleared before the event, so a return followed by a deselect ends the edit once.
        focused = false;
        onEndEdit.Invoke(text);
    }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        ActivateInputField();
    }
}

void InputField::OnDeselect(PointerEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Update() {
    if (focused && !Input::InputString().empty()) {
        ProcessTyping(Input::InputString());
    }
}

} // namespace Engine
