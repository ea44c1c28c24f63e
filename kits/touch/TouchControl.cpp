/*
 * Converts between screen and canvas positions through the root canvas and its camera. The root is
 * looked up on every call, so nothing cached goes stale when the control moves to another canvas,
 * and both conversions return empty when there is none.
 */
#include "kits/touch/TouchControl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

Engine::Canvas* TouchControl::RootCanvas() const {
    auto* canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    // The nearest canvas may be nested in another, so its root is returned.
    return canvas == nullptr ? nullptr : &canvas->RootCanvas();
}

Engine::RectTransform& TouchControl::Rect() const {
    return Engine::RectTransform::Of(GetGameObject());
}

std::optional<Engine::Vector2> TouchControl::ScreenToCanvasPoint(Engine::Vector2 screen) const {
    Engine::Canvas* root = RootCanvas();
    if (root == nullptr) {
        return std::nullopt;
    }
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        Engine::RectTransform::Of(root->GetGameObject()), screen, root->worldCamera.Get());
}

std::optional<Engine::Vector2> TouchControl::ScreenPosition() const {
    Engine::Canvas* root = RootCanvas();
    if (root == nullptr) {
        return std::nullopt;
    }
    return Engine::RectTransformUtility::WorldToScreenPoint(root->worldCamera.Get(),
                                                            GetTransform().Position());
}
