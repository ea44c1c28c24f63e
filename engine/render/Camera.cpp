#include "engine/render/Camera.h"

#include "engine/core/ComponentCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/PreRenderHandler.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

std::vector<Ref<Camera>> cameras;

// Registered again when a camera is enabled, since a player loop reset drops every system.
int renderSystem = 0;

Vector3 Normalized(Vector3 v) {
    float m = v.Magnitude();
    return m > 0 ? v / m : v;
}

} // namespace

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
    std::ranges::stable_sort(out, {}, [](const Camera* c) { return c->depth; });
    return out;
}

void Camera::RenderAll() {
    for (Camera* c : AllCameras()) {
        c->Render();
    }
}

void Camera::Render() {
    std::vector<Ref<Component>> comps(GetGameObject().Components().begin(),
                                      GetGameObject().Components().end());
    for (auto& ref : comps) {
        if (auto* handler = dynamic_cast<PreRenderHandler*>(ref.Get());
            handler != nullptr && ref->IsEnabled()) {
            handler->OnPreRender();
        }
    }
    for (auto& ref : comps) {
        if (Component* c = ref.Get(); c != nullptr && c->IsEnabled()) {
            ComponentCalls::PostRender(*c);
        }
    }
}

void Camera::OnEnable() {
    if (std::ranges::find(cameras, Ref<Camera>(this)) == cameras.end()) {
        cameras.emplace_back(this);
    }
    if (!PlayerLoop::HasSystem(renderSystem)) {
        renderSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Render, [] { RenderAll(); });
    }
}

Rect Camera::PixelRect() const {
    auto w = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
    auto h = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic) {
        return orthographicSize;
    }
    return distance * std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    Matrix4x4 flip = Matrix4x4::TRS(Vector3::Zero(), Quaternion::Identity(), {1, 1, -1});
    return flip * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float distance = -c.z;
    float hh = HalfHeightAt(distance);
    float hw = HalfWidthAt(distance);
    if (hh == 0 || hw == 0) {
        return {0.5f, 0.5f, distance};
    }
    return {(c.x / hw + 1) / 2, (c.y / hh + 1) / 2, distance};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float distance = viewport.z;
    Vector3 c{(viewport.x * 2 - 1) * HalfWidthAt(distance), (viewport.y * 2 - 1) * HalfHeightAt(distance),
              -distance};
    return CameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = PixelRect();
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

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) {
        return {nearPoint, Normalized(GetTransform().Forward())};
    }
    return {nearPoint, Normalized(nearPoint - GetTransform().Position())};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace Engine
