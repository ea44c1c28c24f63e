/*
 * Reads the activity type and channel out of the text that the current Java activity gives for
 * itself.
 */
#include "sdk/channel/Halloa_Pylon_Common.h"

#include <vector>

namespace {

// Splits at every dot and keeps empty pieces, so even an empty text yields one segment and back()
// is valid. "com.demo.kelp.Main@1f" gives the type "Main@1f" and the channel "kelp".
std::vector<std::string> ActivitySegments() {
    std::vector<std::string> segments;
    const std::string text = Halloa_Pylon_Common::CurrentActivity().Call<std::string>("toString");
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        segments.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return segments;
        start = dot + 1;
    }
}

} // namespace

std::string Halloa_Pylon_Common::GetCurrentActivityType() {
    return ActivitySegments().back();
}

std::string Halloa_Pylon_Common::GetCurrentActivityChannel() {
    const std::vector<std::string> segments = ActivitySegments();
    return segments.size() < 2 ? std::string() : segments[segments.size() - 2];
}
