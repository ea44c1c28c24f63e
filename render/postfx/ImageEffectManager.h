#pragma once

#include "engine/core/math/Color.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace PostProcessing {
class PostProcessingBehaviour;
class PostProcessingProfile;
} // namespace PostProcessing

namespace LuaFacade {

// The scripts' screen effects on the main camera's post-processing stack. Every operation works on the
// behaviour found or added on the camera rig's main camera; fades drive the effects' blend factors with
// tweens.
class ImageEffectManager {
public:
    // The keys a fade's configuration table gave.
    struct FadeConfig {
        std::map<std::string, float, std::less<>> values;
        // Present when the table had the key; empty for a value that is not a string.
        std::optional<std::string> LutTexture;
        std::optional<float> Get(std::string_view key) const;
    };

    // What the subsystems above hand in: the camera rig's scene occlusion (only the player and effect
    // layers drawn, on a solid background) and the active scene configuration's post-processing profile
    // of a name. Without them, occlusion does nothing and there is no scene profile.
    static inline void (*sceneOcclusion)(bool occluded, Engine::Color backColor) = nullptr;
    static inline std::shared_ptr<PostProcessing::PostProcessingProfile> (*scenePostFxProfile)(
        std::string_view name) = nullptr;

    static void clearAllImageEffect();
    static void SetForceDisabled(bool doDisable);
    // Gives the behaviour the scene configuration's profile of that name (true), or an empty profile.
    static bool applyScenePostFxProfile(const std::string& postFxProfileName);
    static void clearActorExclusion();
    static void startSceneOcclusion(Engine::Color backColor);
    static void stopSceneOcclusion();

    static void startLUT(const std::string& lutTexture, bool excludeActors);
    static void fadeInLUT(const FadeConfig& config, float duration, bool excludeActors);
    static void fadeOutLUT(float duration, bool excludeActors);
    static void stopLUT();

    static void startRadialBlur(float blurStrength, float sampleDist, float blurCenterU, float blurCenterV,
                                bool excludeActors);
    static void fadeInRadialBlur(const FadeConfig& config, float duration, bool excludeActors);
    static void fadeOutRadialBlur(float duration, bool excludeActors);
    static void stopRadialBlur();

    static void startTiltShift(float blurArea, float maxBlurSize, bool excludeActors);
    static void fadeInTiltShift(const FadeConfig& config, float duration, bool excludeActors);
    static void fadeOutTiltShift(float duration, bool excludeActors);
    static void stopTiltShift();

    static void fadeInDoF(float endFD, float endApt, float endFL, float duration);
    static void fadeOutDoF(float endFD, float endApt, float endFL, float duration);
    static void stopDoF();

    static void startTintColor(Engine::Color tintColor, bool excludeActors);
    static void fadeInTintColor(Engine::Color tintColor, float duration, bool excludeActors);
    static void fadeOutTintColor(float duration, bool excludeActors);
    static void stopTintColor();

    template <class T> static T* getPostFx();
    template <class T> static T* setPostFxExcludeActors(bool excludeActors);
    // Switches the effect off, its exclusion cleared.
    template <class T> static T* stopPostFx();
};

} // namespace LuaFacade
