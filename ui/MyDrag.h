#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace Quern::UI {

class UIController;

// A drag source carrying flags: dropped on a target, the target's functions for the shared flags run. Tells
// its window "OnDragStart" at the press and "OnDragEnd" after the drop. A press released without a drag
// removes the copy made at the press.
class MyDrag : public Engine::Behaviour,
               public Engine::IPointerDownHandler,
               public Engine::IPointerUpHandler,
               public Engine::IDragHandler,
               public Engine::IEndDragHandler {
public:
    std::string_view TypeName() const override { return "MyDrag"; }

    std::vector<int> flags;
    std::string uri;
    Engine::Ref<UIController> controller;
    Engine::Ref<Engine::RectTransform> dragRect;
    Engine::Ref<Engine::RectTransform> selfRect;
    Engine::Vector2 offset;

    void AddFlag(int flag);
    void DelFlag(int flag);
    bool HasFlag(int flag) const;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void TellWindow(const char* name);
};

} // namespace Quern::UI
