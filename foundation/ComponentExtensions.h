#pragma once

namespace Engine {
class Component;
class RectTransform;
} // namespace Engine

class ComponentExtensions {
public:
    // The UI rectangle of the component's object, or null when it has none.
    static Engine::RectTransform* rectTransform(const Engine::Component& component);
    // `value` mapped linearly from [from1, to1] onto [from2, to2].
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};
