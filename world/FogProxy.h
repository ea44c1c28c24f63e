#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace BrixFramework {

// Its world position is the viewing position of the fog blend: the active proxy of the fog manager while
// enabled (a newly enabled proxy takes over and switches the previous one off), blending once per frame.
class FogProxy : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FogProxy"; }

    // The enabled proxies, in the order they were enabled.
    static const std::vector<Engine::Ref<FogProxy>>& Registered() { return registered; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline std::vector<Engine::Ref<FogProxy>> registered;
};

} // namespace BrixFramework
