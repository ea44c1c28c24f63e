/*
 * Picks one clip path of a group at random in proportion to its weight, searching the running
 * totals built by the constructor.
 */
#include "render/audio/AudioGroup.h"

#include "engine/core/Random.h"
#include "foundation/QuernExtensions.h"

namespace BrixFramework {

AudioGroup::AudioGroup(std::vector<std::string> clipList, const std::vector<std::string>& weightList)
    : clips(std::move(clipList)) {
    for (const std::string& w : weightList) {
        totalWeight += Quern::QuernExtensions::ToInt32(w);
        weights.push_back(totalWeight);
    }
}

std::string AudioGroup::getRandomAudioPath() const {
    const int r = Engine::Random::Range(0, totalWeight);
    for (size_t i = 0; i < weights.size(); ++i) {
        // Weights 1, 3, 6 give totals 1, 4, 10: r = 3 takes the second clip, r = 4 the third.
        if (weights[i] > r) {
            return i < clips.size() ? clips[i] : std::string();
        }
    }
    return {};
}

} // namespace BrixFramework
