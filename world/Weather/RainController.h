#pragma once

#include "engine/assets/ClipCurve.h"
#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <optional>

namespace BrixFramework::Weather {

// Drives the rain intensity and the thunder light of its renderer's own material along two curves of game
// time since it was enabled; the thunder sound's volume follows the rain.
class RainController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "RainController"; }

    // Stored in templates as {"times": [...], "values": [...], "interpolation": "linear" | "step" | "cubic"}.
    static void RegisterFields();

    std::optional<Engine::ClipCurve> rainCurve;
    std::optional<Engine::ClipCurve> thunderCurve;
    Engine::Color lightingColor = Engine::Color::White();
    Engine::Ref<Engine::Material> weatherMaterial;
    float startTime = 0;
    Engine::Ref<Engine::AudioSource> thunderAudio;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
};

} // namespace BrixFramework::Weather
