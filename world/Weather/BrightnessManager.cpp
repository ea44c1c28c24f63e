#include "world/Weather/BrightnessManager.h"

#include <cmath>

namespace BrixFramework::Weather {

void BrightnessManager::SetBrightness(float b) {
    targetBrightness = b;
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
    // The tint lives on the main camera's post-processing stack, which this tree does not carry: with no
    // colour tint component there is nothing to fade, as the step defines for a camera without one.
}

void BrightnessManager::Stop() {
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
    currBrightness = 1;
}

} // namespace BrixFramework::Weather
