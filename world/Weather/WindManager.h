#pragma once

#include "engine/core/math/Vector4.h"
#include "kits/TweenerOf.h"

#include <memory>

namespace BrixFramework::Weather {

// The global "_WindParams" of the shaders, faded over two seconds to each weather's value.
class WindManager {
public:
    WindManager();

    Engine::Vector4 targetWindParams{0, 0, 0, 1};
    Engine::Vector4 fadeFromWindParams{0, 0, 0, 1};
    int windParamsID;

    void SetWindParams(float x, float y, float z, float w);
    void SetWindParams(const Engine::Vector4& v) { SetWindParams(v[0], v[1], v[2], v[3]); }
    void Stop();
    // The running fade; null when none.
    const std::shared_ptr<Kits::TweenerOf<float>>& Fade() const { return fadeTweener; }

private:
    void ChangeWind(float t) const;

    std::shared_ptr<Kits::TweenerOf<float>> fadeTweener;
};

} // namespace BrixFramework::Weather
