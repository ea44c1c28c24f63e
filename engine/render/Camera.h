#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderingPath.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class CommandBuffer;
class Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Extra textures a camera renders; flags.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

// A view of the scene. Camera space looks along -Z; viewport points run 0..1 over the camera's pixel
// rectangle, screen points are pixels, and the z of both is the distance in front of the camera. The
// projection and world-to-camera matrices follow the settings unless set explicitly.
class Camera : public Behaviour {
public:
    std::string_view TypeName() const override { return "Camera"; }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, in depth order.
    static std::vector<Camera*> AllCameras();
    // Renders every enabled camera, in depth order (the render driver's frame).
    static void RenderAll();
    // The camera rendering now (inside its render callbacks), or null.
    static Camera* Current();

    // Raised for every camera's render, around its own callbacks.
    static inline Event<Camera*> onPreCull;
    static inline Event<Camera*> onPreRender;
    static inline Event<Camera*> onPostRender;

    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1;
    float depth = 0;
    bool allowHDR = false;
    bool allowMSAA = false;
    bool useOcclusionCulling = false;
    int depthTextureMode = 0; // DepthTextureMode flags
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
    // The path a render takes: forward or deferred shading.
    RenderingPath ActualRenderingPath() const;
    Rect rect{0, 0, 1, 1}; // normalised viewport rectangle
    // When set, the camera's pixels are the texture's instead of the screen's.
    Ref<RenderTexture> targetTexture;
    // Per-layer cull distances; 0 culls at the far plane. Spherical measures from the camera position,
    // otherwise along the view direction.
    std::array<float, 32> layerCullDistances{};
    bool layerCullSpherical = false;

    // Renders into the colour buffer of one texture and the depth buffer of another (targetTexture is
    // cleared); a default buffer pair goes back to targetTexture.
    void SetTargetBuffers(RenderBuffer color, RenderBuffer depthBuffer);
    // Where the camera renders colour: the target buffers, else the target texture; null is the screen.
    RenderTexture* ColorTarget() const;
    RenderTexture* DepthTarget() const;

    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    float Aspect() const;
    void SetAspect(float value) { aspect = value; }
    void ResetAspect() { aspect.reset(); }
    // Whether `layer` is in the culling mask; layers outside 0..31 never are.
    bool SeesLayer(int layer) const;

    Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { worldToCamera = m; }
    void ResetWorldToCameraMatrix() { worldToCamera.reset(); }
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { projection = m; }
    void ResetProjectionMatrix() { projection.reset(); }
    // The matrix renderers are culled with: projection times world-to-camera unless set.
    Matrix4x4 CullingMatrix() const;
    void SetCullingMatrix(const Matrix4x4& m) { culling = m; }
    void ResetCullingMatrix() { culling.reset(); }
    // The projection with its near plane replaced by `clipPlane` (camera space, (nx, ny, nz, d)); points on
    // the plane's negative side are clipped.
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Half the view's width and height at `distance` in front of the camera.
    float HalfHeightAt(float distance) const;
    float HalfWidthAt(float distance) const { return HalfHeightAt(distance) * Aspect(); }

    // Renders once now, also when disabled; may be called from inside another camera's render.
    void Render();
    // Renders once with `shader` in place of the materials' shaders (see RenderDriver).
    void RenderWithShader(Shader* shader, std::string_view replacementTag);

    // Takes every setting of `other` and its world position and rotation; command buffers stay.
    void CopyFrom(const Camera& other);

    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const CommandBuffer* buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers() { commandBuffers.clear(); }
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;
    int CommandBufferCount() const;

protected:
    void OnEnable() override;

private:
    std::optional<float> aspect;
    std::optional<Matrix4x4> worldToCamera;
    std::optional<Matrix4x4> projection;
    std::optional<Matrix4x4> culling;
    RenderBuffer colorBuffer;
    RenderBuffer depthBuffer;
    std::map<CameraEvent, std::vector<std::shared_ptr<CommandBuffer>>> commandBuffers;
};

} // namespace Engine
