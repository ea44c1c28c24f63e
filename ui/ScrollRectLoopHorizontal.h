#pragma once

#include "ui/ScrollRectLoop.h"

// The list scrolling along x; a grid content must fix its row count.
class ScrollRectLoopHorizontal : public ScrollRectLoop {
public:
    ScrollRectLoopHorizontal() { directionSign = 1; }
    std::string_view TypeName() const override { return "ScrollRectLoopHorizontal"; }

protected:
    void Awake() override;
    float GetSize(Engine::RectTransform& item) override;
    float GetDimension(Engine::Vector2 v) const override { return v.x; }
    Engine::Vector2 GetVector(float value) const override { return {-value, 0}; }
    bool UpdateItems(const Engine::Bounds& viewBounds, const Engine::Bounds& contentBounds) override;
};
