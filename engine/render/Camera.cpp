/*
 * Keeps the list of cameras, hands their drawing to RenderDriver, and computes the matrices that
 * convert points between world, viewport and screen. A camera joins the list when it is enabled,
 * and AllCameras filters and orders that list for its callers. The conversions are built from the
 * view and projection matrices, so a matrix set explicitly on the camera affects them too. Camera
 * space looks along -z, which is why depths are negated on the way in and out.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// In order of first enabling. A disabled camera keeps its place; the entry of a destroyed one
// turns empty and is dropped by AllCameras.
std::vector<Ref<Camera>> cameras;

// A perspective near plane of 0 would make the projection singular.
constexpr float kMinNear = 0.01f;

// A zero vector is returned unchanged, since dividing by its length would give NaN.
Vector3 Normalized(Vector3 v) {
    float m = v.Magnitude();
    return m > 0 ? v / m : v;
}

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

float Dot(const Vector4& a, const Vector4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

} // namespace

// Searches in AllCameras' order, so among several tagged cameras the one with the lowest depth
// wins. Null when no active camera has the tag.
Camera* Camera::Main() {
    for (Camera* c : AllCameras()) {
        if (c->GetGameObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    std::vector<Camera*> out;
    for (const auto& c : cameras) {
        if (c->IsActiveAndEnabled()) {
            out.push_back(c.Get());
        }
    }
    // Stable, so cameras of equal depth stay in list order: depths 1, 0, 0 give the two zeros as
    // they were added, then the 1.
    std::ranges::stable_sort(out, {}, [](const Camera* c) { return c->depth; });
    return out;
}

void Camera::RenderAll() {
    RenderDriver::RenderFrame();
}

Camera* Camera::Current() {
    return RenderDriver::CurrentCamera();
}

void Camera::OnEnable() {
    // Enabling can happen many times in a camera's life, and a second entry would list the camera
    // twice.
    if (std::ranges::find(cameras, Ref<Camera>(this)) == cameras.end()) {
        cameras.emplace_back(this);
    }
    RenderDriver::EnsureSystems();
}

void Camera::Render() {
    RenderDriver::Render(*this, nullptr, {});
}

void Camera::RenderWithShader(Shader* shader, std::string_view replacementTag) {
    RenderDriver::Render(*this, shader, replacementTag);
}

void Camera::SetTargetBuffers(RenderBuffer color, RenderBuffer depthBuf) {
    colorBuffer = std::move(color);
    depthBuffer = std::move(depthBuf);
    // An explicit colour buffer replaces the target texture. With an empty one the target texture
    // stays, and ColorTarget falls back to it.
    if (colorBuffer.texture) {
        targetTexture = nullptr;
    }
}

RenderTexture* Camera::ColorTarget() const {
    if (RenderTexture* t = colorBuffer.texture.Get()) {
        return t;
    }
    return targetTexture.Get();
}

RenderTexture* Camera::DepthTarget() const {
    if (RenderTexture* t = depthBuffer.texture.Get()) {
        return t;
    }
    return targetTexture.Get();
}

// Scales the normalised rect to the target's pixels, or to the screen's when there is no target: x
// 0.5 and width 0.5 on 1920 pixels give 960 and 960.
Rect Camera::PixelRect() const {
    const RenderTexture* target = ColorTarget();
    auto w = static_cast<float>(target != nullptr ? target->Width() : Screen::Width());
    auto h = static_cast<float>(target != nullptr ? target->Height() : Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    if (aspect) {
        return *aspect;
    }
    Rect r = PixelRect();
    // An explicit aspect was returned above; a rect without height gives 1 instead of a division
    // by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

RenderingPath Camera::ActualRenderingPath() const {
    return renderingPath == RenderingPath::DeferredShading || renderingPath == RenderingPath::DeferredLighting
               ? RenderingPath::DeferredShading
               : RenderingPath::Forward;
}

bool Camera::SeesLayer(int layer) const {
    // The range is checked first because shifting by a negative count or by 32 and more is
    // undefined. Layer 5 tests the mask's bit of value 32.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) & (1u << layer)) != 0;
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic) {
        return orthographicSize;
    }
    // The field of view is the full vertical angle in degrees, so pi / 360 gives half of it in
    // radians: 60 degrees at distance 10 yields 10 * tan(30°), about 5.77.
    return distance * std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (worldToCamera) {
        return *worldToCamera;
    }
    const Transform& t = GetTransform();
    // The inverse is built with a scale of one, so the object's own scale does not distort the
    // view. The flip of z puts a point 5 units ahead at z = -5.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (projection) {
        return *projection;
    }
    if (orthographic) {
        // The orthographic size is half the height: size 5 with aspect 2 spans -10 to 10 across
        // and -5 to 5 up.
        const float hw = orthographicSize * Aspect();
        return Matrix4x4::Ortho(-hw, hw, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), std::max(nearClipPlane, kMinNear), farClipPlane);
}

Matrix4x4 Camera::CullingMatrix() const {
    return culling ? *culling : ProjectionMatrix() * WorldToCameraMatrix();
}

// Moves the projection's near plane onto `plane`, given in camera space, by rewriting the row that
// yields depth. The x, y and w rows stay, so points keep their place on the screen.
Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& plane) const {
    Matrix4x4 p = ProjectionMatrix();
    const Vector4 corner = p.Inverse() * Vector4{Sign(plane[0]), Sign(plane[1]), 1, 1};
    const float d = Dot(plane, corner);
    // No finite scale exists for such a plane, so the projection is returned unchanged.
    if (d == 0) {
        return p;
    }
    const float s = 2.0f / d;
    const Vector4 w = p.GetRow(3);
    // The new row plus the w row equals plane * s, so on the plane clip z is -w, the near limit.
    // At the far corner the sum is s * d = 2 with w = 1, so z is 1, the far limit.
    p.SetRow(2, {plane[0] * s - w[0], plane[1] * s - w[1], plane[2] * s - w[2], plane[3] * s - w[3]});
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4{c.x, c.y, c.z, 1};
    // Such a point cannot be divided into a position, as one level with a perspective camera, so
    // it reports the viewport's centre and its depth.
    if (clip[3] == 0) {
        return {0.5f, 0.5f, -c.z};
    }
    return {(clip[0] / clip[3] + 1) / 2, (clip[1] / clip[3] + 1) / 2, -c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // The camera-space line through the viewport point, from the near to the far plane, at view depth z.
    const Matrix4x4 inverse = ProjectionMatrix().Inverse();
    const float nx = viewport.x * 2 - 1;
    const float ny = viewport.y * 2 - 1;
    const Vector3 a = inverse.MultiplyPoint({nx, ny, -1});
    const Vector3 b = inverse.MultiplyPoint({nx, ny, 1});
    // Finds the fraction of the line at the wanted depth: with a.z = -1, b.z = -101 and a viewport
    // z of 11, t is (-11 + 1) / -100 = 0.1.
    const float t = b.z != a.z ? (-viewport.z - a.z) / (b.z - a.z) : 0.0f;
    return CameraToWorldMatrix().MultiplyPoint3x4(a + (b - a) * t);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = PixelRect();
    // z carries the view depth through unchanged, and ViewportToScreenPoint does the same, so
    // depth survives a round trip.
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, not at the camera's position, and the z of the viewport point
// is ignored. Going through two unprojected points serves perspective and orthographic cameras
// alike.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Matrix4x4 inverse = ProjectionMatrix().Inverse();
    const Matrix4x4 toWorld = CameraToWorldMatrix();
    const float nx = viewport.x * 2 - 1;
    const float ny = viewport.y * 2 - 1;
    const Vector3 nearPoint = toWorld.MultiplyPoint3x4(inverse.MultiplyPoint({nx, ny, -1}));
    const Vector3 farPoint = toWorld.MultiplyPoint3x4(inverse.MultiplyPoint({nx, ny, 1}));
    return {nearPoint, Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// Takes over the explicit matrices and aspect, or their absence, as well as the render targets.
// Command buffers stay as they are, and of the transform the position and rotation are copied but
// not the scale.
void Camera::CopyFrom(const Camera& o) {
    orthographic = o.orthographic;
    orthographicSize = o.orthographicSize;
    fieldOfView = o.fieldOfView;
    nearClipPlane = o.nearClipPlane;
    farClipPlane = o.farClipPlane;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
    cullingMask = o.cullingMask;
    depth = o.depth;
    allowHDR = o.allowHDR;
    allowMSAA = o.allowMSAA;
    useOcclusionCulling = o.useOcclusionCulling;
    depthTextureMode = o.depthTextureMode;
    renderingPath = o.renderingPath;
    rect = o.rect;
    targetTexture = o.targetTexture;
    layerCullDistances = o.layerCullDistances;
    layerCullSpherical = o.layerCullSpherical;
    aspect = o.aspect;
    worldToCamera = o.worldToCamera;
    projection = o.projection;
    culling = o.culling;
    colorBuffer = o.colorBuffer;
    depthBuffer = o.depthBuffer;
    GetTransform().SetPosition(o.GetTransform().Position());
    GetTransform().SetRotation(o.GetTransform().Rotation());
}

// The list keeps the order of adding and shares ownership of the buffer. A null buffer is ignored,
// and one added twice is held twice.
void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer) {
        commandBuffers[event].push_back(std::move(buffer));
    }
}

// Removes each entry of that buffer under the event, including repeated ones.
void Camera::RemoveCommandBuffer(CameraEvent event, const CommandBuffer* buffer) {
    if (auto it = commandBuffers.find(event); it != commandBuffers.end()) {
        std::erase_if(it->second, [buffer](const auto& b) { return b.get() == buffer; });
    }
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    commandBuffers.erase(event);
}

// Returns a copy of the list, so a caller may add or remove buffers while walking it.
std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    auto it = commandBuffers.find(event);
    return it == commandBuffers.end() ? std::vector<std::shared_ptr<CommandBuffer>>() : it->second;
}

// Counts entries over all events, so a buffer added under two events counts twice.
int Camera::CommandBufferCount() const {
    size_t n = 0;
    for (const auto& [event, list] : commandBuffers) {
        n += list.size();
    }
    return static_cast<int>(n);
}

} // namespace Engine
