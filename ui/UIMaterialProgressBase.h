#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>

namespace Kits {
class Tweener;
}

namespace Engine {
class Image;
class Material;
class Shader;
} // namespace Engine

namespace Quern::UI {

// Turns the image on its object into a progress display: the image draws with a progress shader that
// reads "_Progress" and the sprite's UV rectangle "_UVRect". Subclasses choose the shader and its options.
class UIMaterialProgressBase : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIMaterialProgressBase"; }

    float Progress = 1;
    // Marks the image's material dirty after every change, for images under a mask.
    bool NeedMaskable = false;
    Engine::Ref<Engine::Image> relativeImage;
    std::shared_ptr<Kits::Tweener> durTweener;
    // Shader property ids of "_Progress" and "_UVRect", looked up by the first widget made.
    static inline int ProgressID = -1;
    static inline int UVRectId = -1;
    // The UV rectangle of an image without a sprite.
    static inline std::array<float, 4> defaultUV{0, 0, 1, 1};

    // Stops a running timed change, then sets the value.
    void SetProgress(float progress);
    void SetProgressWithUVUpdate(float progress);
    float GetProgress() const { return Progress; }
    // A linear change over `duration` seconds; a negative start value starts from the current progress.
    void SetProgressDuration(float startValue, float endValue, float duration);
    // Feeds the displayed sprite's UV rectangle to the image's material.
    void UpdateImageUV();

    // Registers the template types of this class and its subclasses; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual Engine::Shader* GetProgressShader() { return nullptr; }
    virtual void UpdateProgressType() {}

private:
    // A widget on an object never activated can be driven before its creation hook.
    static void LookUpIds();
    void ApplyProgress(float value);
    void StopTween();

    // The material made for the image when its own did not use the progress shader.
    std::shared_ptr<Engine::Material> progressMaterial;
};

} // namespace Quern::UI
