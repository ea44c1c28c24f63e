/*
 * Holds the lookup texture and its strength, and accepts only textures whose shape fits the strip
 * layout.
 */
#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"
#include "render/postfx/PostProcessingModel.h"

#include <cmath>
#include <memory>

namespace PostProcessing {

class UserLutModel final : public PostProcessingModel {
public:
    struct Settings {
        Engine::Ref<Engine::Texture2D> lut;
        float contribution = 1.0f;
    };

    UserLutModel() { Reset(); }
    Settings& settings() { return *m_Settings; }
    // A strip of square slices: its height is the integer square root of its width.
    bool activeIfEnabled() const override {
        const Engine::Texture2D* lut = m_Settings->lut.Get();
        // The null test must come first, since the size is read from the texture. A width of 1024
        // needs a height of 32, and 256 needs 16; another height keeps the effect inactive.
        return lut != nullptr && m_Settings->contribution > 0 &&
               lut->Height() == static_cast<int>(std::sqrt(static_cast<double>(lut->Width())));
    }
    bool canExcludeActors() const override { return true; }
    void Reset() override { m_Settings = std::make_shared<Settings>(); }

private:
    std::shared_ptr<Settings> m_Settings;
};

} // namespace PostProcessing
