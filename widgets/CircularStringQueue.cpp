/*
 * Keeps text and type pairs in a fixed array, with startIdx at the oldest and endIdx at the next
 * slot to write. The indexes are equal both when the ring is empty and when it is full, so
 * currCount tells the two apart. Removed entries leave blank pairs behind.
 */
#include "widgets/CircularStringQueue.h"

#include <algorithm>
#include <utility>

namespace BrixFramework {

// At least one slot is kept, since Step takes the remainder by the capacity.
CircularStringQueue::CircularStringQueue(int capacity, bool allowOverride)
    : innerArray(static_cast<size_t>(std::max(1, capacity))), allowOverride(allowOverride),
      queueCapacity(std::max(1, capacity)) {}

void CircularStringQueue::EnQueue(std::string_view text, int type) {
    if (text.empty()) {
        return;
    }
    if (currCount < queueCapacity) {
        innerArray[static_cast<size_t>(endIdx)] = {std::string(text), type};
        endIdx = Step(endIdx);
        ++currCount;
    } else if (allowOverride) {
        // When full, the end slot is also the oldest: with A, B, C in three slots from index 0,
        // adding D leaves B, C, D and both indexes at 1.
        innerArray[static_cast<size_t>(endIdx)] = {std::string(text), type};
        endIdx = Step(endIdx);
        startIdx = endIdx;
    }
}

std::optional<std::string> CircularStringQueue::DeQueue() {
    if (currCount == 0) {
        return std::nullopt;
    }
    std::string text = std::exchange(innerArray[static_cast<size_t>(startIdx)], {}).text;
    startIdx = Step(startIdx);
    --currCount;
    return text;
}

void CircularStringQueue::ClearByType(int type) {
    // The first gap to fill, unset until a match is found. With types 1, 2, 1, 2 from slot 0 and
    // type 1 removed, the kept lines move to slots 0 and 1 and endIdx becomes 2.
    std::optional<int> write;
    int count = currCount;
    for (int n = 0, k = startIdx; n < currCount; ++n, k = Step(k)) {
        StringTypePair& entry = innerArray[static_cast<size_t>(k)];
        if (entry.type == type) {
            entry = {};
            --count;
            write = write.value_or(k);
        } else if (write) {
            innerArray[static_cast<size_t>(*write)] = std::exchange(entry, {});
            write = Step(*write);
        }
    }
    if (write) {
        endIdx = *write;
        currCount = count;
    }
}

void CircularStringQueue::Clear() {
    std::ranges::fill(innerArray, StringTypePair{});
    startIdx = endIdx = currCount = 0;
}

std::vector<StringTypePair> CircularStringQueue::Entries() const {
    std::vector<StringTypePair> out;
    for (int n = 0, k = startIdx; n < currCount; ++n, k = Step(k)) {
        out.push_back(innerArray[static_cast<size_t>(k)]);
    }
    return out;
}

} // namespace BrixFramework
