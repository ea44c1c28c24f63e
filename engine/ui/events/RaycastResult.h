#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Engine {

// One object under a screen point, with what orders it against the others.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Camera> camera; // null for overlay canvases
    float distance = 0;
    int drawIndex = 0; // position in its camera's draw list; later is in front
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

} // namespace Engine
