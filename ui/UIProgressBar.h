#pragma once

#include "engine/core/Ref.h"
#include "ui/UIMaterialProgressBase.h"

namespace Quern::UI {

// A progress display that fills a bar, across or up, from either end.
class UIProgressBar : public UIMaterialProgressBase {
public:
    std::string_view TypeName() const override { return "UIProgressBar"; }

    bool IsVertical = false;
    bool IsReverse = false;
    // Found by name on first use and kept.
    static inline Engine::Ref<Engine::Shader> progressBarShader;

protected:
    Engine::Shader* GetProgressShader() override;
    void UpdateProgressType() override;
};

} // namespace Quern::UI
