#pragma once

#include "widgets/StringTypePair.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

// A fixed ring of waiting lines; when full it either overwrites the oldest line or drops the new one.
class CircularStringQueue {
public:
    CircularStringQueue(int capacity, bool allowOverride);

    void EnQueue(std::string_view text, int type);
    // The oldest line's text; its type is dropped.
    std::optional<std::string> DeQueue();
    // Removes the lines of the type, keeping the others in order.
    void ClearByType(int type);
    void Clear();

    int Count() const { return currCount; }
    int StartIndex() const { return startIdx; }
    int EndIndex() const { return endIdx; }
    // The live lines, oldest first.
    std::vector<StringTypePair> Entries() const;

private:
    int Step(int index) const { return (index + 1) % queueCapacity; }

    std::vector<StringTypePair> innerArray;
    int startIdx = 0;
    int endIdx = 0;
    bool allowOverride;
    int queueCapacity;
    int currCount = 0;
};

} // namespace BrixFramework
