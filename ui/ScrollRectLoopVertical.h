#pragma once

#include "ui/ScrollRectLoop.h"

// The list scrolling along y.
class ScrollRectLoopVertical : public ScrollRectLoop {
public:
    std::string_view TypeName() const override { return "ScrollRectLoopVertical"; }
};
