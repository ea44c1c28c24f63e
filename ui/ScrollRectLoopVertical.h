#pragma once

#include "ui/ScrollRectLoop.h"

// The list scrolling along y; a grid content must fix its column count.
class ScrollRectLoopVertical : public ScrollRectLoop {
public:
    ScrollRectLoopVertical() { directionSign = -1; }
    std::string_view TypeName() const override { return "ScrollRectLoopVertical"; }

protected:
    void Awake() override;
    float GetSize(Engine::RectTransform& item) override;
    float GetDimension(Engine::Vector2 v) const override { return v.y; }
    Engine::Vector2 GetVector(float value) const override { return {0, value}; }
    bool UpdateItems(const Engine::Bounds& viewBounds, const Engine::Bounds& contentBounds) override;
};
