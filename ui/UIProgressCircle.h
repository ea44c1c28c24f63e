#pragma once

#include "engine/core/Ref.h"
#include "ui/UIMaterialProgressBase.h"

namespace Quern::UI {

// A progress display that fills a ring, one way round or from the middle both ways.
class UIProgressCircle : public UIMaterialProgressBase {
public:
    std::string_view TypeName() const override { return "UIProgressCircle"; }

    bool IsSymmetry = false;
    // Found by name on first use and kept.
    static inline Engine::Ref<Engine::Shader> progressCircleShader;

protected:
    Engine::Shader* GetProgressShader() override;
    void UpdateProgressType() override;
};

} // namespace Quern::UI
