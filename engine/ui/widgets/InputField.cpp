/*
 * Keeps a UTF-8 string, a caret and a selection anchor in step while keys, typed bytes and callers
 * change them. Update passes key presses to ProcessKey and typed bytes to ProcessTyping; edits
 * from both meet in Replace, which builds the new string and hands it to Set. Set applies the
 * limit, stores the text, refreshes the text component and notifies, so a new way of editing
 * should end there too. The caret and anchor are byte offsets, and Clamp, Previous and Next keep
 * them off the middle of a multi-byte character.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

// In UTF-8 each byte of a character after its first has 10 as its top two bits.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of at most `limit` bytes that ends on a character boundary.
size_t CutPoint(std::string_view s, size_t limit) {
    if (s.size() <= limit) {
        return s.size();
    }
    // The early return keeps s[limit] in range. It is the first byte to be dropped; if it
    // continues a character, the cut moves back to that character's start. "aé" has 3 bytes, so a
    // limit of 2 becomes 1 and keeps "a".
    while (limit > 0 && IsContinuation(s[limit])) {
        --limit;
    }
    return limit;
}

} // namespace

void InputField::Set(std::string_view value, bool notify) {
    std::string next(value);
    if (characterLimit > 0) {
        // The limit counts bytes. Cutting before the comparison means that text differing only
        // past the limit changes nothing and notifies nobody.
        next.resize(CutPoint(next, static_cast<size_t>(characterLimit)));
    }
    if (next == text) {
        return;
    }
    text = std::move(next);
    // The new text may be shorter or split into characters elsewhere, so both offsets are refitted
    // before listeners run.
    caret = Clamp(caret);
    anchor = Clamp(anchor);
    if (textComponent) {
        textComponent->SetText(DisplayText());
    }
    if (notify) {
        onValueChanged.Invoke(text);
    }
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // Counts first bytes, so "é1" shows two stars although it takes 3 bytes.
        return std::string(
            static_cast<size_t>(std::ranges::count_if(text, [](char c) { return !IsContinuation(c); })), '*');
    }
    return text;
}

char InputField::Validate(int pos, char c) const {
    // A custom validator replaces the rules below for every content type, and may return a
    // different character.
    if (onValidateInput) {
        return onValidateInput(text, pos, c);
    }
    // The cctype functions are undefined for negative values, which a non-ASCII byte in a signed
    // char would give.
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

int InputField::Clamp(int position) const {
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    while (position > 0 && position < static_cast<int>(text.size()) &&
           IsContinuation(text[static_cast<size_t>(position)])) {
        --position;
    }
    return position;
}

int InputField::Previous(int position) const {
    // One byte back may land inside a character; Clamp then walks to its start. In "aé", 3 goes to
    // 2 and then to 1.
    return position > 0 ? Clamp(position - 1) : 0;
}

int InputField::Next(int position) const {
    int size = static_cast<int>(text.size());
    if (position >= size) {
        return size;
    }
    // Clamp would fall back to the character being left, so this walks forward over its remaining
    // bytes.
    ++position;
    while (position < size && IsContinuation(text[static_cast<size_t>(position)])) {
        ++position;
    }
    return position;
}

void InputField::SetCaretPosition(int position) {
    caret = anchor = Clamp(position);
}

void InputField::SetSelectionAnchorPosition(int position) {
    anchor = Clamp(position);
}

void InputField::SelectAll() {
    anchor = 0;
    caret = static_cast<int>(text.size());
}

void InputField::MoveCaret(int position, bool extend) {
    caret = Clamp(position);
    if (!extend) {
        anchor = caret;
    }
}

void InputField::Replace(int from, int to, std::string_view with) {
    // A selection overrides the range, so callers pass what to replace when there is none. With 1
    // to 3 selected in "hello", inserting "X" gives "hXlo" and puts the caret at 2.
    if (HasSelection()) {
        from = std::min(anchor, caret);
        to = std::max(anchor, caret);
    }
    std::string next = text.substr(0, static_cast<size_t>(from));
    next.append(with);
    next.append(text, static_cast<size_t>(to));
    // The caret moves before listeners hear of the change.
    caret = anchor = from + static_cast<int>(with.size());
    Set(next, true);
    // Set may have cut the text, returned early, or run a listener that changed it, so the caret
    // is fitted once more.
    caret = anchor = Clamp(caret);
}

void InputField::Insert(char c) {
    const int at = std::min(anchor, caret);
    const char accepted = Validate(at, c);
    if (accepted == '\0') {
        return;
    }
    // Selected bytes are about to go and don't count: with a limit of 5 and 2 bytes of "hello"
    // selected, 3 are kept and the character fits.
    const size_t kept = text.size() - static_cast<size_t>(std::abs(caret - anchor));
    if (characterLimit > 0 && kept >= static_cast<size_t>(characterLimit)) {
        return;
    }
    Replace(caret, caret, std::string_view(&accepted, 1));
}

void InputField::ProcessTyping(std::string_view characters) {
    for (char c : characters) {
        if (c == '\b') {
            ProcessKey(KeyCode::Backspace);
        } else if (c == '\n' || c == '\r') {
            DeactivateInputField();
            return;
        } else {
            Insert(c);
        }
    }
}

void InputField::ProcessKey(KeyCode key, bool shift, bool control) {
    const bool selection = HasSelection();
    const int start = std::min(anchor, caret);
    const int end = std::max(anchor, caret);
    if (key == KeyCode::LeftArrow) {
        // Without shift, an arrow collapses a selection to the end on its side instead of moving
        // by a character.
        MoveCaret(selection && !shift ? start : Previous(caret), shift);
    } else if (key == KeyCode::RightArrow) {
        MoveCaret(selection && !shift ? end : Next(caret), shift);
    } else if (key == KeyCode::Home) {
        MoveCaret(0, shift);
    } else if (key == KeyCode::End) {
        MoveCaret(static_cast<int>(text.size()), shift);
    } else if (key == KeyCode::Backspace) {
        if (selection || caret > 0) {
            Replace(Previous(caret), caret, {});
        }
    } else if (key == KeyCode::Delete) {
        if (selection || caret < static_cast<int>(text.size())) {
            Replace(caret, Next(caret), {});
        }
    } else if (key == KeyCode::A && control) {
        SelectAll();
    } else if (key == KeyCode::Return) {
        DeactivateInputField();
    }
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        focused = true;
        caret = anchor = static_cast<int>(text.size());
    }
}

void InputField::DeactivateInputField() {
    if (focused) {
        // Cleared before the event, so a listener or a later deselect that deactivates again
        // raises no second end-edit.
        focused = false;
        anchor = caret;
        onEndEdit.Invoke(text);
    }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData) && !focused) {
        ActivateInputField();
    }
}

void InputField::OnDeselect(PointerEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(PointerEventData& eventData) {
    if (focused) {
        eventData.Use();
    }
}

// Keys first, then the typed characters, so that a key's move applies before this frame's typing.
void InputField::Update() {
    if (!focused) {
        return;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
                         Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
    // Backspace is left out because ProcessTyping handles it as '\b'. The focus is tested for each
    // key, since Return ends the edit partway through.
    for (KeyCode key : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Home, KeyCode::End, KeyCode::Delete,
                        KeyCode::A, KeyCode::Return}) {
        if (focused && Input::GetKeyDown(key)) {
            ProcessKey(key, shift, control);
        }
    }
    if (focused && !Input::InputString().empty()) {
        ProcessTyping(Input::InputString());
    }
}

} // namespace Engine
