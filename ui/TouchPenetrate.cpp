#include "ui/TouchPenetrate.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerEventData.h"

namespace Quern::UI {

namespace {

// Set while a click is being passed on: a penetrating object reached by it does not pass it again, which
// would otherwise send the click back and forth between two of them without end.
bool passing = false;

} // namespace

void TouchPenetrate::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("TouchPenetrate") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<TouchPenetrate>("TouchPenetrate");
    R::AddField(type, "PenetrateOneLayer", &TouchPenetrate::PenetrateOneLayer);
}

void TouchPenetrate::OnPointerClick(Engine::PointerEventData& eventData) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events == nullptr || passing) {
        return;
    }
    const Engine::GameObject* receiver = eventData.pointerCurrentRaycast.gameObject.Get();
    const bool oneLayer = PenetrateOneLayer;
    struct Passing {
        Passing() { passing = true; }
        ~Passing() { passing = false; }
    } guard;
    for (const Engine::RaycastResult& hit : events->RaycastAll(eventData.position)) {
        Engine::GameObject* go = hit.gameObject.Get();
        if (go == nullptr || go == receiver) {
            continue;
        }
        Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(
            go, eventData, &Engine::IPointerClickHandler::OnPointerClick);
        if (oneLayer) {
            break;
        }
    }
}

} // namespace Quern::UI
