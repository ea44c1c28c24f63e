#pragma once

namespace Engine {

// Points in a camera's render where attached command buffers run. The forward path runs the depth-texture
// events (when the camera asks for a depth texture), then the forward, skybox, image-effect and final
// events in this order. The deferred path runs the G-buffer events around the opaque draws, then the
// depth-texture, lighting and final-pass events, then the same events as the forward path from the
// forward-opaque ones on (no renderer needs the forward path, so nothing is drawn between those).
enum class CameraEvent {
    BeforeDepthTexture = 0,
    AfterDepthTexture = 1,
    BeforeDepthNormalsTexture = 2,
    AfterDepthNormalsTexture = 3,
    BeforeGBuffer = 4,
    AfterGBuffer = 5,
    BeforeLighting = 6,
    AfterLighting = 7,
    BeforeFinalPass = 8,
    AfterFinalPass = 9,
    BeforeForwardOpaque = 10,
    AfterForwardOpaque = 11,
    BeforeImageEffectsOpaque = 12,
    AfterImageEffectsOpaque = 13,
    BeforeSkybox = 14,
    AfterSkybox = 15,
    BeforeForwardAlpha = 16,
    AfterForwardAlpha = 17,
    BeforeImageEffects = 18,
    AfterImageEffects = 19,
    AfterEverything = 20,
};

} // namespace Engine
