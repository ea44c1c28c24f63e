#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IDropHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"

namespace Engine {
class Sprite;
}

namespace Quern::UI {

class UIController;

// A drop area: knows whether the pointer is over it and which sprite is being dragged onto it.
class UIDragAccept : public Engine::Behaviour,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IDropHandler {
public:
    std::string_view TypeName() const override { return "UIDragAccept"; }

    Engine::Ref<UIController> controller;
    bool m_isIn = false;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnDrop(Engine::PointerEventData& eventData) override;
    // The sprite of the image on the dragged object, or null.
    Engine::Sprite* GetDropSprite(const Engine::PointerEventData& eventData) const;
};

} // namespace Quern::UI
