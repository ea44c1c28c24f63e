/*
 * Makes decimal strings and fills a cache slot on its first request; the slot is value -
 * MIN_VALUE, so -2000 is 0 and 10000 is 12000.
 */
#include "ui/IntegerToString.h"

namespace BrixFramework {

IntegerToString::Text IntegerToString::GetStringValue(int value) {
    if (value < MIN_VALUE || value > MAX_VALUE) {
        return std::make_shared<const std::string>(std::to_string(value));
    }
    Text& entry = StrCache[static_cast<size_t>(value - MIN_VALUE)];
    if (!entry) {
        entry = std::make_shared<const std::string>(std::to_string(value));
    }
    return entry;
}

} // namespace BrixFramework
