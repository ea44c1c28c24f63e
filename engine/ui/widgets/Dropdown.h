#pragma once

#include "engine/assets/Sprite.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

#include <string>
#include <vector>

namespace Engine {

class Image;
class RectTransform;
class Text;

// A choice among options. The caption shows the chosen option; a click shows the list: a copy of the
// template under the root canvas with one item per option, over a blocker that covers the rest of the
// canvas and closes the list when clicked. Choosing an item sets the value and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };

    std::string_view TypeName() const override { return "Dropdown"; }

    UIEvent<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // The list to copy, normally inactive. The first toggle below it is the item copied once per option.
    Ref<RectTransform> templateRect;
    // Inside the item: where an option's text and image show.
    Ref<Text> itemText;
    Ref<Image> itemImage;

    const std::vector<OptionData>& Options() const { return options; }
    // Replaces the whole list; the value stays, clamped to the new list.
    void SetOptions(std::vector<OptionData> value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Shows the current option's text and image in the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return expanded; }
    // Without a template the list is only a state: nothing is built.
    void Show();
    void Hide();
    // Picks an option from the open list.
    void SelectOption(int index);
    // While shown: the list copy and the blocker behind it.
    GameObject* List() const { return list.Get(); }
    GameObject* Blocker() const { return blocker.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    void BuildList();
    void BuildBlocker(Transform& root);
    void DestroyList();

    std::vector<OptionData> options;
    int value = 0;
    bool expanded = false;
    Ref<GameObject> list;
    Ref<GameObject> blocker;
};

} // namespace Engine
