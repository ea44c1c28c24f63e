#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace BrixFramework {

// Its world position drives the blending of fog volumes; registered with the fog manager while enabled.
class FogProxy : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FogProxy"; }

    // The enabled proxies, in the order they were enabled.
    static const std::vector<Engine::Ref<FogProxy>>& Registered() { return registered; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Engine::Ref<FogProxy>> registered;
};

} // namespace BrixFramework
