/*
 * Holds the tint colour in a settings object that starts out white, and reports that actors can be
 * excluded from the effect.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "render/postfx/PostProcessingModel.h"

#include <memory>

namespace PostProcessing {

class ColorTintModel final : public PostProcessingModel {
public:
    struct Settings {
        Engine::Color tintColor = Engine::Color::White();
    };

    ColorTintModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    bool canExcludeActors() const override { return true; }
    // Replaces the object, so references obtained from settings() earlier must not be used
    // afterwards.
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
