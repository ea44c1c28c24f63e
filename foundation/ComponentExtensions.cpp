/*
 * Looks up the rectangle through the component's game object, so a sibling component's rectangle
 * is found too.
 */
#include "foundation/ComponentExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"

Engine::RectTransform* ComponentExtensions::rectTransform(const Engine::Component& component) {
    return component.GetGameObject().GetComponent<Engine::RectTransform>();
}
