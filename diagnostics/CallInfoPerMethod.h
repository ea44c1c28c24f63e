#pragma once

// The calls of one function in one frame.
struct CallInfoPerMethod {
    int FrameIndex = 0;
    int ByCallCount = 0;
};
