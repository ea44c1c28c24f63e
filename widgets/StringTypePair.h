#pragma once

#include <string>

namespace BrixFramework {

// A waiting chat line and the type tag the scripts gave it.
struct StringTypePair {
    std::string text;
    int type = 0;
};

} // namespace BrixFramework
