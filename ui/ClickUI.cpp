/*
 * Converts a click's screen position to local coordinates through the camera from UIModule and
 * passes them to the stored function.
 */
#include "ui/ClickUI.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/UIModule.h"

namespace Quern::UI {

void ClickUI::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<ClickUI>("ClickUI");
}

void ClickUI::OnPointerClick(Engine::PointerEventData& eventData) {
    auto local = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        Engine::RectTransform::Of(GetGameObject()), eventData.position, UIModule::Get2DCamera());
    // A position that yields no local point is dropped, as is any click while no function is set.
    if (local && clickFunc) {
        clickFunc(local->x, local->y);
    }
}

void ClickUI::SetFuncAfterClick(std::function<void(float, float)> func) {
    clickFunc = std::move(func);
}

void ClickUI::OnDestroy() {
    // Releases whatever the function captured.
    clickFunc = nullptr;
}

} // namespace Quern::UI
