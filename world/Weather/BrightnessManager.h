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

    BrightnessManager() = default;
    BrightnessManager(const BrightnessManager&) = delete;
    BrightnessManager& operator=(const BrightnessManager&) = delete;
    ~BrightnessManager();

    // Fades currBrightness to b at fadeSpeed per second, shown as the tint (b, b, b, 1); the tint switches
    // off again once the brightness is back at 1.
    void SetBrightness(float b);
    void Stop();
    const Kits::Tweener* Fade() const { return fadeTweener.get(); }

private:
    void DropFade();
    void OnFadeComplete();

    std::shared_ptr<Kits::TweenerOf<float>> fadeTweener;
};

} // namespace BrixFramework::Weather
