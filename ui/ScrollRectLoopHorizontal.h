#pragma once

#include "ui/ScrollRectLoop.h"

// The list scrolling along x.
class ScrollRectLoopHorizontal : public ScrollRectLoop {
public:
    std::string_view TypeName() const override { return "ScrollRectLoopHorizontal"; }
};
