#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"

namespace Engine {
class RectTransform;
}

namespace Quern::UI {

// Drags a copy of its object: the window manager's drag item while the drag lasts, its pivot under the
// finger.
class UIDragTake : public Engine::Behaviour,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    std::string_view TypeName() const override { return "UIDragTake"; }

    // The rectangle of the current copy.
    Engine::Ref<Engine::RectTransform> dragRT;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void SetDraggedPosition(const Engine::PointerEventData& eventData);
};

} // namespace Quern::UI
