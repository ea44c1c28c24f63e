#pragma once

#include <string>

// One script memory sample.
struct ProfileInfoPerTime {
    float PlayTime = 0;
    std::string LuaMemory; // megabytes
};
