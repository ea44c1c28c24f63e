/*
 * Keeps a list of options, the chosen index and an open flag, and copies the chosen text to the
 * caption. The index stays within the list, or at 0 when it is empty. List edits refresh the
 * caption silently; the change event comes from SetValue, called directly or by SelectOption.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

void Dropdown::SetOptions(std::vector<OptionData> value_) {
    options = std::move(value_);
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        options.push_back({t, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value) {
        return;
    }
    // Stored before the event, so handlers that read Value() see the new index.
    value = clamped;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

void Dropdown::RefreshShownValue() {
    if (captionText) {
        captionText->SetText(options.empty() ? "" : options[static_cast<size_t>(value)].text);
    }
}

void Dropdown::Show() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        expanded = true;
    }
}

void Dropdown::SelectOption(int index) {
    if (!expanded) {
        return;
    }
    // Closes the list even when the index is unchanged.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        Show();
    }
}

} // namespace Engine
