#pragma once

#include "engine/core/math/Color.h"
#include "kits/TweenerOf.h"

#include <memory>

namespace BrixFramework::Weather {

// The screen brightness of the weather, shown through the post-processing colour tint of the main camera.
class BrightnessManager {
public:
    float fadeSpeed = 0.2f;
    float targetBrightness = 1;
    float currBrightness = 1;
    Engine::Color targetColor = Engine::Color::White();

    void SetBrightness(float b);
    void Stop();

private:
    std::shared_ptr<Kits::TweenerOf<float>> fadeTweener;
};

} // namespace BrixFramework::Weather
