/*
 * Builds the bloom texture from the source image and hands it, with its intensity and the BLOOM
 * keyword, to the uber material. The normal path shrinks the image through a pyramid and adds the
 * levels back on the way up; the colour path does a two-pass Gaussian blur at quarter size. Both
 * take temporary textures from the shared factory and give back all but the result, which the uber
 * material still has to sample.
 */
#include "render/postfx/BloomComponent.h"

#include "engine/render/Graphics.h"
#include "render/postfx/MaterialFactory.h"
#include "render/postfx/RenderTextureFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace PostProcessing {

void BloomComponent::Prepare(Engine::Texture& source, Engine::Material& uberMaterial) {
    const BloomModel::ParamSet& p = useNightProfile ? model().settings().ldrNight : model().settings().ldr;
    if (p.useColorBloom) {
        PrepareColorBloom(p, source, uberMaterial);
    } else {
        PrepareNormal(p, source, uberMaterial);
    }
}

// The caller owns the returned texture and has to release it or pass it on.
Engine::RenderTexture* BloomComponent::Blit(Engine::Texture& source, int w, int h, Engine::Material& material,
                                            int pass) {
    Engine::RenderTexture* rt = context->renderTextureFactory->Get(w, h);
    Engine::Graphics::Blit(&source, rt, &material, pass);
    context->AddFragmentCount(rt);
    return rt;
}

void BloomComponent::PrepareNormal(const BloomModel::ParamSet& p, Engine::Texture& source,
                                   Engine::Material& uber) {
    Engine::Material& bloom = context->materialFactory->Get(shaderName);
    bloom.SetShaderKeywords({});
    const int tw = context->width() / 4;
    const int th = context->height() / 4;
    // The pyramid depth follows the image height. For 1080 lines th is 270, so with radius 4 logh
    // is about 8.08 + 4 - 8 = 4.08, giving four iterations and a sample scale near 0.58.
    const float logh = std::log2(static_cast<float>(th)) + p.radius - 8;
    const int logh_i = static_cast<int>(logh);
    // The lower bound guarantees one upsampling step; the upper bound keeps the level index at 4,
    // inside the range the release loop covers.
    const int iterations = std::clamp(logh_i, 1, 4);

    bloom.SetFloat("_Threshold", p.threshold);
    // The small addend keeps 0.25 / knee finite when softKnee is zero.
    const float knee = p.threshold * p.softKnee + 0.00001f;
    bloom.SetVector("_Curve", {p.threshold - knee, 2 * knee, 0.25f / knee, 0});
    bloom.SetFloat("_SampleScale", 0.5f + logh - static_cast<float>(logh_i));

    m_BlurBuffer1[0] = Blit(source, tw, th, bloom, 0);
    for (int level = 1; level <= iterations; ++level) {
        const Engine::RenderTexture& prev = *m_BlurBuffer1[level - 1];
        m_BlurBuffer1[level] = Blit(*m_BlurBuffer1[level - 1], prev.Width() / 2, prev.Height() / 2, bloom, 1);
    }
    Engine::RenderTexture* last = m_BlurBuffer1[iterations];
    // Going up, each step combines the smaller result so far with the downsampled level of the
    // target size, bound as _BaseTex.
    for (int level = iterations - 1; level >= 0; --level) {
        Engine::RenderTexture& base = *m_BlurBuffer1[level];
        bloom.SetTexture("_BaseTex", &base);
        m_BlurBuffer2[level] = Blit(*last, base.Width(), base.Height(), bloom, 2);
        last = m_BlurBuffer2[level];
    }
    for (int i = 0; i < k_MaxPyramidBlurLevel; ++i) {
        for (auto* buffers : {&m_BlurBuffer1, &m_BlurBuffer2}) {
            // The result is skipped because uber samples it later, but its slot is cleared as
            // well, so the next frame starts with empty arrays.
            if ((*buffers)[i] != nullptr && (*buffers)[i] != last) {
                context->renderTextureFactory->Release((*buffers)[i]);
            }
            (*buffers)[i] = nullptr;
        }
    }
    uber.SetTexture("_BloomTex", last);
    uber.SetFloat("_Bloom_Intensity", p.intensity);
    uber.EnableKeyword("BLOOM");
}

void BloomComponent::PrepareColorBloom(const BloomModel::ParamSet& p, Engine::Texture& source,
                                       Engine::Material& uber) {
    Engine::Material& bloom = context->materialFactory->Get(shaderName);
    bloom.SetShaderKeywords({});
    bloom.EnableKeyword("COLOR_THRESHOLD");
    const int tw = context->width() / 4;
    const int th = context->height() / 4;
    const Engine::Color t = p.colorBloomThreshold;
    // The shader gets the threshold inverted: white becomes zero in every channel.
    bloom.SetColor("_ColorBloomThreshold", {1 - t.r, 1 - t.g, 1 - t.b, 1 - t.a});
    // The weights depend on theta alone, so they are recomputed only when it changes.
    if (std::abs(calcTheta - p.colorBloomBlurTheta) > 0.00001f) {
        calcTheta = p.colorBloomBlurTheta;
        CalcGaussianBlurParams(calcTheta);
    }
    bloom.SetFloatArray("_BlurWeight", {blurWeight.begin(), blurWeight.end()});
    bloom.SetFloatArray("_BlurOffset", {blurOffset.begin(), blurOffset.end()});

    Engine::RenderTexture* a = Blit(source, tw, th, bloom, 0);
    Engine::RenderTexture* b = Blit(*a, tw, th, bloom, 3);
    // The content of a has been blurred into b, so it can be dropped before a becomes the target
    // of the second pass.
    a->DiscardContents();
    Engine::Graphics::Blit(b, a, &bloom, 4);
    context->AddFragmentCount(a);
    context->renderTextureFactory->Release(b);
    uber.SetTexture("_BloomTex", a);
    uber.SetFloat("_Bloom_Intensity", p.colorBloomIntensity);
    uber.EnableKeyword("BLOOM");
}

void BloomComponent::CalcGaussianBlurParams(float theta) {
    theta = std::max(theta, 0.01f);
    const float norm = std::sqrt(2 * std::numbers::pi_v<float> * theta * theta);
    float sum = 0;
    for (int i = 0; i < 7; ++i) {
        sampleWeight[i] = std::exp(-static_cast<float>(i * i) / (2 * theta * theta)) / norm;
        // The centre sample occurs once and the others on both sides, so dividing by this sum
        // makes the full 13-tap kernel add up to 1.
        sum += i == 0 ? sampleWeight[i] : 2 * sampleWeight[i];
    }
    for (float& w : sampleWeight) {
        w /= sum;
    }
    blurWeight[0] = sampleWeight[0];
    blurOffset[0] = 0;
    // Neighbours 1-2, 3-4 and 5-6 merge into one bilinear tap each, placed at their weighted mean.
    // For theta 2 the first pair weighs about 0.88 to 0.61 before scaling, which puts the tap at
    // offset 1.41.
    for (int k = 1; k < NumBlurParam; ++k) {
        const int a = 2 * k - 1, b = 2 * k;
        blurWeight[k] = sampleWeight[a] + sampleWeight[b];
        blurOffset[k] = (sampleWeight[a] * static_cast<float>(a) + sampleWeight[b] * static_cast<float>(b)) /
                        blurWeight[k];
    }
}

} // namespace PostProcessing
