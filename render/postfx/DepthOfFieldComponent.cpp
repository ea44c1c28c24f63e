/*
 * Renders depth of field and fades its lens settings in or out over time. Prepare computes a
 * full-size circle-of-confusion map, blurs the image at half size and combines both into the
 * destination. The fades run a tween that writes interpolated settings into the model and keeps
 * dofDampInv in step, which Prepare passes to the combine pass. One tween runs at a time: each
 * fade kills the previous one before it reads its start values.
 */
#include "render/postfx/DepthOfFieldComponent.h"

#include "engine/render/Graphics.h"
#include "kits/Tween.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/RenderTextureFactory.h"

#include <algorithm>
#include <utility>

namespace PostProcessing {

namespace {

// Only the three lens values are blended; everything else, such as the kernel size, comes from a.
DepthOfFieldModel::Settings Lerp(DepthOfFieldModel::Settings a, const DepthOfFieldModel::Settings& b,
                                 float t) {
    a.focusDistance += (b.focusDistance - a.focusDistance) * t;
    a.aperture += (b.aperture - a.aperture) * t;
    a.focalLength += (b.focalLength - a.focalLength) * t;
    return a;
}

} // namespace

DepthOfFieldComponent::~DepthOfFieldComponent() {
    // The tween callback captures this as a raw pointer, so it must not outlive the component.
    if (transTweener) {
        transTweener->Kill();
    }
}

float DepthOfFieldComponent::CalculateMaxCoCRadius(int screenHeight) const {
    const float radiusInPixels = static_cast<float>(static_cast<int>(model().settings().kernelSize) * 4 + 6);
    // The radius is a fraction of the screen height. A kernel value of 1 gives 10 pixels, about
    // 0.009 at 1080 lines; the cap of 0.05 matters on small targets.
    return std::min(0.05f, radiusInPixels / static_cast<float>(screenHeight));
}

float DepthOfFieldComponent::LensCoeff(const DepthOfFieldModel::Settings& s, int screenHeight) {
    const float filmHeight = k_FilmHeight * static_cast<float>(screenHeight) / 1080.0f;
    // Converts millimetres to metres, the unit of focusDistance.
    const float f = s.focalLength / 1000.0f;
    const float s1 = std::max(s.focusDistance, f);
    // The floor on s1 - f avoids a division by zero when the focus distance is at or below the
    // focal length.
    return f * f / (s.aperture * std::max(s1 - f, 0.0001f) * filmHeight * 2);
}

void DepthOfFieldComponent::Prepare(Engine::Texture& source, Engine::Texture* depth,
                                    Engine::RenderTexture* destination) {
    const int w = source.Width(), h = source.Height();
    Engine::Material& m = context->materialFactory->Get(shaderName);
    m.SetShaderKeywords({});
    const DepthOfFieldModel::Settings s = model().settings();
    const float f = s.focalLength / 1000.0f;
    const int kernel = static_cast<int>(s.kernelSize);
    const float maxCoC = CalculateMaxCoCRadius(h);
    m.SetFloat("_Distance", std::max(s.focusDistance, f));
    m.SetFloat("_LensCoeff", LensCoeff(s, h));
    m.SetFloat("_MaxCoC", maxCoC);
    m.SetFloat("_RcpMaxCoC", 1 / maxCoC);
    m.SetFloat("_RcpAspect", static_cast<float>(h) / static_cast<float>(w));
    m.SetTexture("_SceneDepthTex", depth);

    RenderTextureFactory& rtf = *context->renderTextureFactory;
    Engine::RenderTexture* coc = rtf.Get(w, h, 0, Engine::RenderTextureFormat::RHalf);
    Engine::Graphics::Blit(&source, coc, &m, static_cast<int>(Pass::CoCCalculation));
    m.SetTexture("_CoCTex", coc);

    Engine::RenderTexture* a = rtf.Get(w / 2, h / 2);
    Engine::Graphics::Blit(&source, a, &m, static_cast<int>(Pass::DownsampleAndPrefilter));
    Engine::RenderTexture* b = rtf.Get(w / 2, h / 2);
    // The kernel size is added to the first bokeh pass, so the bokeh passes must stay consecutive
    // and in the order of the kernel sizes.
    Engine::Graphics::Blit(a, b, &m, static_cast<int>(Pass::BokehSmallKernel) + kernel);
    Engine::Graphics::Blit(b, a, &m, static_cast<int>(Pass::PostFilter));
    rtf.Release(b);

    // Without a tween the damping is zero, whatever value the last fade left behind.
    m.SetFloat("_DoFDampInv", transTweener ? dofDampInv : 0);
    m.SetTexture("_DepthOfFieldTex", a);
    Engine::Graphics::Blit(&source, destination, &m, static_cast<int>(Pass::Combine));
    rtf.Release(coc);
    rtf.Release(a);
}

void DepthOfFieldComponent::KillTween() {
    // The member is emptied before Kill, so if killing runs the callback, its own KillTween call
    // finds nothing to kill.
    if (std::shared_ptr<Kits::Tweener> t = std::exchange(transTweener, nullptr)) {
        t->Kill(true);
    }
}

void DepthOfFieldComponent::FadeInDoF(float endFD, float endApt, float endFL, float duration) {
    if (duration <= 0) {
        return;
    }
    KillTween();
    dofDampInv = 1;
    // A model that was off fades in from default settings; one already on continues from its
    // present values.
    if (!model().enabled()) {
        model().Reset();
    }
    model().set_enabled(true);
    DepthOfFieldModel::Settings end = model().settings();
    end.focusDistance = endFD;
    end.aperture = endApt;
    end.focalLength = endFL;
    StartFade(end, duration, true);
}

void DepthOfFieldComponent::FadeOutDoF(float endFD, float endApt, float endFL, float duration) {
    if (duration <= 0 || !model().enabled()) {
        return;
    }
    KillTween();
    dofDampInv = 0;
    DepthOfFieldModel::Settings end = model().settings();
    end.focusDistance = endFD;
    end.aperture = endApt;
    end.focalLength = endFL;
    StartFade(end, duration, false);
}

// The damping runs from 1 to 0 when fading in and from 0 to 1 when fading out.
void DepthOfFieldComponent::StartFade(DepthOfFieldModel::Settings end, float duration, bool in) {
    fadingIn = in;
    const DepthOfFieldModel::Settings start = model().settings();
    DepthOfFieldModel* m = &model();
    // The profile holding the model stays alive while the fade runs.
    auto tween = Kits::Tween::To(0, 1, duration, [this, m, keep = context->profile, start, end, in](float t) {
        if (in) {
            // Switching the model off from outside ends the fade instead of being overridden by
            // it.
            if (!m->enabled()) {
                dofDampInv = 0;
                KillTween();
                return;
            }
            dofDampInv = 1 - t;
            m->set_settings(Lerp(start, end, t));
        } else if (t < 0.9999f && m->enabled()) {
            dofDampInv = t;
            m->set_settings(Lerp(start, end, t));
        } else {
            dofDampInv = 0;
            m->set_enabled(false);
            KillTween();
        }
    });
    // The cubic ease starts slowly: halfway through the duration t is only 0.125.
    tween->SetEase(Kits::Ease::InCubic);
    tween->SetTarget(&owner);
    transTweener = tween;
}

void DepthOfFieldComponent::CancelFading() {
    KillTween();
}

} // namespace PostProcessing
