#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IPointerClickHandler.h"

#include <functional>

namespace Quern::UI {

// Forwards the object's pointer clicks to one callback.
class ClickHandler : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "ClickHandler"; }

    std::function<void(Engine::PointerEventData&)> Callback;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

} // namespace Quern::UI
