/*
 * Keeps a list of awoken canvases and finds, by walking up the parent transforms, the canvas from
 * which a nested one takes its sorting, render mode and camera. Awake puts a canvas on the list,
 * and ForEachActiveCanvas drops dead entries before it visits the rest. UpdateCanvasRect fits a
 * root canvas to the screen or its camera; the scale factor must be set first, because the size is
 * derived from it.
 */
#include "engine/ui/canvas/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UIDeviceDrawer.h"

#include <algorithm>

namespace Engine {

namespace {

std::vector<Ref<Canvas>> canvases;

} // namespace

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    ForEachActiveCanvas([&out](Canvas& c) { out.push_back(&c); });
    return out;
}

void Canvas::ForEachActiveCanvas(const std::function<void(Canvas&)>& f) {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    // An index stays valid when `f` creates a canvas, whose Awake appends to this vector and may
    // reallocate it; iterators would not.
    for (size_t i = 0; i < canvases.size(); ++i) {
        if (Canvas* c = canvases[i].Get(); c != nullptr && c->GetGameObject().ActiveInHierarchy()) {
            f(*c);
        }
    }
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdateRegistry::PerformUpdate();
}

void Canvas::SendWillRenderCanvases() {
    static bool raising = false;
    if (raising) {
        return;
    }
    raising = true;
    // The destructor clears the flag even if a handler throws. A handler that forces an update
    // skips the nested event but still runs the rest of the cycle.
    struct Done {
        ~Done() { raising = false; }
    } done;
    willRenderCanvases.Invoke();
}

void Canvas::Awake() {
    RectTransform::Of(GetGameObject());
    if (std::ranges::find(canvases, Ref<Canvas>(this)) == canvases.end()) {
        canvases.emplace_back(this);
    }
}

void Canvas::OnEnable() {
    CanvasUpdateRegistry::EnsureScheduled();
    UIDeviceDrawer::Install();
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and NaN values become 1, as UpdateCanvasRect divides by this factor.
    scaleFactor = value > 0 ? value : 1;
}

Canvas* Canvas::ParentCanvas() const {
    // Starts above this object, so a canvas never finds itself. A disabled canvas still counts as
    // a parent.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* parent = c->ParentCanvas()) {
        c = parent;
    }
    return *c;
}

int Canvas::EffectiveSortingOrder() {
    Canvas* parent = ParentCanvas();
    return parent == nullptr || overrideSorting ? sortingOrder : parent->EffectiveSortingOrder();
}

int Canvas::EffectiveSortingLayer() {
    Canvas* parent = ParentCanvas();
    return parent == nullptr || overrideSorting ? sortingLayerID : parent->EffectiveSortingLayer();
}

RenderMode Canvas::EffectiveRenderMode() {
    Canvas& root = RootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera) {
        return RenderMode::ScreenSpaceOverlay;
    }
    return root.renderMode;
}

Camera* Canvas::EventCamera() {
    Canvas& root = RootCanvas();
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (root.worldCamera) {
        return root.worldCamera.Get();
    }
    // Reached only by a world-space canvas without a camera, since a camera canvas lacking one
    // already counted as an overlay.
    return Camera::Main();
}

void Canvas::UpdateCanvasRect() {
    if (!IsRootCanvas()) {
        return;
    }
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        return;
    }
    RectTransform& rt = RectTransform::Of(GetGameObject());
    Transform& t = GetTransform();
    Vector2 pixels{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (mode == RenderMode::ScreenSpaceCamera) {
        Rect r = worldCamera->PixelRect();
        pixels = r.Size();
    }
    rt.SetAnchorMin(Vector2::Zero());
    rt.SetAnchorMax(Vector2::Zero());
    rt.SetPivot({0.5f, 0.5f});
    // A 1920x1080 overlay at factor 2 is 960x540 canvas units, scaled by 2 and centred at (960,
    // 540), so it covers the screen exactly.
    rt.SetSizeDelta(pixels / scaleFactor);
    if (mode == RenderMode::ScreenSpaceOverlay) {
        t.SetRotation(Quaternion::Identity());
        t.SetLocalScale(Vector3::One() * scaleFactor);
        t.SetPosition((pixels / 2).ToVector3());
        return;
    }
    const Camera& cam = *worldCamera;
    const Transform& ct = cam.GetTransform();
    // View height divided by canvas height: a half height of 50, 1000 pixels and factor 2 give 100
    // / 500 = 0.2 world units per canvas unit.
    float unitsPerCanvasUnit = 2 * cam.HalfHeightAt(planeDistance) / (pixels.y / scaleFactor);
    t.SetRotation(ct.Rotation());
    t.SetLocalScale(Vector3::One() * unitsPerCanvasUnit);
    t.SetPosition(ct.Position() + ct.Forward() * planeDistance);
}

} // namespace Engine
