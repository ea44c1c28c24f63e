#pragma once

#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class ToggleGroup;

// An on/off switch; in a group, at most one is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "Toggle"; }

    UIEvent<bool> onValueChanged;
    // The checkmark, shown while on.
    Ref<Graphic> graphic;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic() const;

    bool isOn = true;
    Ref<ToggleGroup> group;
};

} // namespace Engine
