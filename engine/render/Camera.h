#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Rect.h"
#include "engine/render/RenderTexture.h"

#include <vector>

namespace Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. Camera space looks along -Z; viewport points run 0..1 over the camera's pixel
// rectangle, screen points are pixels, and the z of both is the distance in front of the camera.
class Camera : public Behaviour {
public:
    std::string_view TypeName() const override { return "Camera"; }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, in depth order.
    static std::vector<Camera*> AllCameras();
    // Pre-render calls, then post-render calls, on each enabled camera's components, in depth order.
    static void RenderAll();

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
    Rect rect{0, 0, 1, 1}; // normalised viewport rectangle
    // When set, the camera's pixels are the texture's instead of the screen's.
    Ref<RenderTexture> targetTexture;

    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    float Aspect() const;
    bool SeesLayer(int layer) const { return (cullingMask & (1 << layer)) != 0; }

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Half the view's width and height at `distance` in front of the camera.
    float HalfHeightAt(float distance) const;
    float HalfWidthAt(float distance) const { return HalfHeightAt(distance) * Aspect(); }

protected:
    void OnEnable() override;

private:
    void Render();
};

} // namespace Engine
