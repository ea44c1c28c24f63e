#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Text;

// A choice among options. The caption shows the chosen option; a click opens the list (as a flag, since
// the list's objects are drawn by nothing) and choosing closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };

    std::string_view TypeName() const override { return "Dropdown"; }

    UIEvent<int> onValueChanged;
    Ref<Text> captionText;

    const std::vector<OptionData>& Options() const { return options; }
    // Replaces the whole list; the value stays, clamped to the new list.
    void SetOptions(std::vector<OptionData> value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    bool IsExpanded() const { return expanded; }
    void Show();
    void Hide() { expanded = false; }
    // Picks an option from the open list.
    void SelectOption(int index);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int v, bool notify);

    std::vector<OptionData> options;
    int value = 0;
    bool expanded = false;
};

} // namespace Engine
