#pragma once

#include <string>

// Effect playback settings: the child of an effect template whose subtree is the effect's quality
// sub-level.
class PlayControl {
public:
    static inline std::string HIDE_LAYER = "Level_1";
};
