#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

#include <functional>
#include <string_view>

namespace Quern::UI {

// Tracks up to two fingers on the object: one moving finger reports "OnDrag" with its movement, two report
// "OnPinch" with how far they moved apart per axis, and a press released without any drag "OnClick".
// Disabling it forgets the fingers down.
class DragPinchHandler : public Engine::Behaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IDragHandler,
                         public Engine::IPointerUpHandler {
public:
    static constexpr int InvalidFinger = -127;

    std::string_view TypeName() const override { return "DragPinchHandler"; }

    std::function<void(std::string_view, Engine::Vector2)> Callback;
    int firstFinger = InvalidFinger;
    int secondFinger = InvalidFinger;
    int countFingersDown = 0;
    bool hasDragged = false;
    float timeFirstDown = 0;
    float timeSecondDown = 0;
    Engine::Vector2 curPosFirst;
    Engine::Vector2 curPosSecond;
    Engine::Vector2 prevPosFirst;
    Engine::Vector2 prevPosSecond;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Reset();
    void Report(std::string_view type, Engine::Vector2 value);
};

} // namespace Quern::UI
