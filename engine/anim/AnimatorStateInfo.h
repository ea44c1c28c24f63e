#pragma once

#include <string_view>

namespace Engine {

// A snapshot of a layer's current or next state. Normalised time counts whole passes of the clip in its
// integer part; it keeps growing past 1 on a state that does not loop.
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    // Whether `name` is the state's name or full path ("<layer>.<state>").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

} // namespace Engine
