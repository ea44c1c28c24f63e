#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace Engine {

// Debug lines as state: each line lives for its duration of scaled time (one frame when 0).
class DebugDraw {
public:
    struct Line {
        Vector3 start, end;
        Color color;
        double until;
        bool depthTest;
    };

    static void AddLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
    // Lines still showing at the current time.
    static std::vector<Line> Lines();
    static void Clear() { lines.clear(); }
    // No lines, no breaks, the console hidden and never cleared.
    static void Reset() {
        lines.clear();
        breaks = 0;
        consoleVisible = false;
        consoleClears = 0;
    }

    static void Break() { ++breaks; }
    static int BreakCount() { return breaks; }
    static bool ConsoleVisible() { return consoleVisible; }
    static void SetConsoleVisible(bool v) { consoleVisible = v; }
    static void ClearConsole() { ++consoleClears; }
    static int ConsoleClearCount() { return consoleClears; }

private:
    static inline std::vector<Line> lines;
    static inline int breaks = 0;
    static inline bool consoleVisible = false;
    static inline int consoleClears = 0;
};

} // namespace Engine
