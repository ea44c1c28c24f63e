#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerClickHandler.h"

#include <functional>

namespace Quern::UI {

// Reports where inside the object's rectangle a tap landed, in its local coordinates, to one callback.
class ClickUI : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "ClickUI"; }

    std::function<void(float, float)> clickFunc;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // Replaces the callback; none makes clicks do nothing.
    void SetFuncAfterClick(std::function<void(float, float)> func);

    static void RegisterFields();

protected:
    void OnDestroy() override;
};

} // namespace Quern::UI
