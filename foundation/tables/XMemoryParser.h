#pragma once

#include "foundation/log/Debuger.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace Quern {

// A view of fixed-layout binary records in a byte buffer or at a native address.
template <class T> class XMemoryParser {
    static_assert(std::is_trivially_copyable_v<T>, "records are read as plain bytes");

public:
    // Keeps the bytes alive while the parser lives. The buffer must hold `maxCount` records.
    XMemoryParser(std::shared_ptr<const std::vector<uint8_t>> bytes, int maxCount)
        : SourceBytes(std::move(bytes)), SourceBytesPtr(SourceBytes->data()), MaxCount(maxCount) {
        Debuger::Assert(maxCount >= 0 && static_cast<size_t>(maxCount) * sizeof(T) <= SourceBytes->size(),
                        "the buffer is smaller than {0} records", {maxCount});
    }
    XMemoryParser(const void* address, int maxCount)
        : SourceBytesPtr(static_cast<const uint8_t*>(address)), MaxCount(maxCount) {}

    // An index outside the records fails the framework assertion.
    T operator[](int i) const {
        Debuger::Assert(i >= 0 && i < MaxCount, "index {0} out of {1} records", {i, MaxCount});
        T record;
        std::memcpy(&record, SourceBytesPtr + static_cast<size_t>(i) * sizeof(T), sizeof(T));
        return record;
    }

    std::shared_ptr<const std::vector<uint8_t>> SourceBytes;
    const uint8_t* SourceBytesPtr;
    int MaxCount;
};

} // namespace Quern
