#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "render/effects/LazyEffectPlayer.h"

#include <string>

namespace Engine {
class Material;
}

namespace BrixFramework::EffectSystem {

// A lazy player whose effect shows a rate: a float of the effect's material, set at once or glided over
// game time. A rate set before the effect arrives is applied when it does.
class RateEffectPlayer : public LazyEffectPlayer {
public:
    std::string_view TypeName() const override { return "RateEffectPlayer"; }

    Engine::Ref<Engine::Material> effMate;
    float nowRate = 1;
    std::string mateRateName = "_Percent";

    // Maps a fill fraction 0..1 (clamped) to the rate acos((0.5 - t) * 2) / pi.
    void setRate(float targetValue, float costTime, std::string_view rateName);
    void directSetRate(float targetValue, float costTime, std::string_view rateName);
    void TurnOnEffController(EffectController* controller) override;

    static void RegisterFields();

private:
    void Write(float rate);
    Engine::Routine Glide(float target, float costTime);

    Engine::RoutineHandle runningCo;
};

} // namespace BrixFramework::EffectSystem
