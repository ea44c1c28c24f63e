#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace Quern::UI {

// Shrinks the particle systems below it on screens narrower than the design aspect.
class UIParticleScale : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIParticleScale"; }

    struct ScaleData {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 beginScale{1, 1, 1};
    };

    static float designScale;
    std::vector<ScaleData> scaleDatas;

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool applied = false;
};

} // namespace Quern::UI
