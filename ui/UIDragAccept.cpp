/*
 * Pointer enter and exit events keep a flag telling whether the pointer is over the area, while
 * the drop event itself changes nothing.
 */
#include "ui/UIDragAccept.h"

#include "engine/core/GameObject.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"
#include "ui/UIController.h"

namespace Quern::UI {

void UIDragAccept::OnPointerEnter(Engine::PointerEventData& /*eventData*/) {
    m_isIn = true;
}

void UIDragAccept::OnPointerExit(Engine::PointerEventData& /*eventData*/) {
    m_isIn = false;
}

void UIDragAccept::OnDrop(Engine::PointerEventData& /*eventData*/) {}

// Gives null when nothing is being dragged or the dragged object has no image.
Engine::Sprite* UIDragAccept::GetDropSprite(const Engine::PointerEventData& eventData) const {
    const Engine::GameObject* dragged = eventData.pointerDrag.Get();
    const Engine::Image* image = dragged != nullptr ? dragged->GetComponent<Engine::Image>() : nullptr;
    return image != nullptr ? image->GetSprite() : nullptr;
}

} // namespace Quern::UI
