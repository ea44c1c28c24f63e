#pragma once

#include "diagnostics/CallInfoPerMethod.h"

#include <string>
#include <vector>

// One named function's calls in one frame.
struct CallMethodInfo {
    std::string FuncName;
    int ByCallCount = 0;
    std::vector<CallInfoPerMethod> ByCallIndex;
};
