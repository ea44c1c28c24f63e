#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace BrixFramework {

// Clips of one script-registered group, chosen at random by weight.
class AudioGroup {
public:
    // Weights are decimal text ("" gives 0); malformed text throws std::invalid_argument.
    AudioGroup(std::vector<std::string> clipList, const std::vector<std::string>& weightList);

    // The clip of the first running total above a uniform r in [0, totalWeight); "" when none qualifies.
    std::string getRandomAudioPath() const;

    std::vector<std::string> clips;
    std::vector<std::int32_t> weights; // running totals
    std::int32_t totalWeight = 0;
};

} // namespace BrixFramework
