#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace PostProcessing {

class PostProcessingBehaviour;

// Beside a switched-off PostProcessingBehaviour: switches it back on once an effect has work, then itself
// off.
class PostProcessingChecker final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "PostProcessingChecker"; }

    Engine::Ref<PostProcessingBehaviour> pp;

protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace PostProcessing
