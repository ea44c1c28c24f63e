/*
 * Runs the guide overlay: it hooks a widget, raises it over the dimming image, places the tip
 * panel and animates a focus hole. HookWidget records each change it makes so that
 * CancelWidgetHooking can undo it, and an inactive widget is left pending until Update finds it
 * active. Alignment, from setTipAlignment or Update, measures the hooked widget and then restarts
 * or refreshes the focus. Clicks on the catchers or the widget are forwarded to functions in the
 * bound Lua table. Native callbacks hold a Ref to the helper and do nothing once it no longer
 * resolves.
 */
#include "widgets/RookieUIHelper.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaFunction.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "foundation/EngineUtils.h"
#include "kits/Sequence.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"
#include "render/UIRendererOrder.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/ClickHandler.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/ScrollRectLoop.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework {

namespace {

// Switches the component alone and leaves its object active, unlike Activate below; an empty
// reference is skipped by both.
template <class T> void Enable(const Engine::Ref<T>& ref, bool value) {
    if (T* c = ref.Get()) {
        c->SetEnabled(value);
    }
}

template <class T> void Activate(const Engine::Ref<T>& ref, bool value) {
    if (T* c = ref.Get()) {
        c->GetGameObject().SetActive(value);
    }
}

// Components of the object and its ancestors, then of its subtree below it; active ones only.
template <class T> std::vector<T*> AroundAndBelow(Engine::GameObject& go) {
    std::vector<T*> out;
    for (Engine::Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent()) {
        for (T* c : t->GetGameObject().GetComponents<T>()) {
            if (c->IsActiveAndEnabled()) {
                out.push_back(c);
            }
        }
    }
    for (T* c : go.GetComponentsInChildren<T>()) {
        // The upward walk has already listed the object's own components, so skipping them here
        // keeps each one from appearing twice.
        if (&c->GetGameObject() != &go && c->IsActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

// Reached from both Awake and BindLuaObj; whichever comes first does the work, and the flag turns
// later calls into no-ops.
void RookieUIHelper::Init() {
    if (std::exchange(hasInited, true)) {
        return;
    }
    if (Engine::Image* overlay = Overlay.Get()) {
        overlay->SetEnabled(false);
        // The dimming image never takes pointer hits itself; blocking clicks is left to the two
        // catchers below.
        overlay->raycastTarget = false;
        overlayColor = overlay->Colour();
    }
    Engine::Ref<RookieUIHelper> self(this);
    for (NonDrawingGraphic* catcher : {OverlayClick.Get(), ClickMask.Get()}) {
        if (catcher == nullptr) {
            continue;
        }
        // The catcher starts disabled but already set as a raycast target, so enabling the
        // component is all that is later needed to make it take clicks.
        catcher->SetEnabled(false);
        catcher->raycastTarget = true;
        // An existing click handler is reused, and its callback is replaced, rather than adding a
        // second one to the object.
        auto* handler = catcher->GetGameObject().GetComponent<Quern::UI::ClickHandler>();
        if (handler == nullptr) {
            handler = &catcher->GetGameObject().AddComponent<Quern::UI::ClickHandler>();
        }
        handler->Callback = [self](Engine::PointerEventData&) {
            if (RookieUIHelper* guide = self.Get()) {
                guide->OnClickMask();
            }
        };
    }
    // These values are static, so a newly created helper starts with the panel and arrow where the
    // last alignment of an earlier helper put them.
    if (Engine::RectTransform* panel = TipPanel.Get()) {
        panel->SetPivot(tipPanelPivot);
        panel->SetAnchoredPosition(tipPanelAnchoredPosition);
    }
    if (Engine::RectTransform* arrow = ArrowPointer.Get()) {
        arrow->SetAnchoredPosition(arrowAnchoredPosition);
    }
}

void RookieUIHelper::OnEnable() {
    if (Engine::Image* overlay = Overlay.Get()) {
        overlayColor = overlay->Colour();
    }
}

void RookieUIHelper::Update() {
    // Alignment runs before the pending check, so a widget hooked in this frame gets its unforced
    // alignment from the next Update on.
    AlignTipPanel(false);
    CheckWidgetHooking();
}

void RookieUIHelper::OnDestroy() {
    luaTable.Release();
}

void RookieUIHelper::BindLuaObj(Engine::LuaTable table) {
    Init();
    // The previous table is released before the new one is moved in, so rebinding replaces the
    // click receiver.
    luaTable.Release();
    luaTable = std::move(table);
}

void RookieUIHelper::HookModal() {
    Enable(ClickMask, true);
}

void RookieUIHelper::CancelModalHooking() {
    Enable(ClickMask, false);
}

void RookieUIHelper::CancelHooking() {
    CancelModalHooking();
    CancelWidgetHooking();
    CancelOverlayFocus();
}

// Hooks the widget already held in the hkWidget field, with clicks and overlay both on; an empty
// field does nothing.
void RookieUIHelper::DoHookWidget() {
    if (hkWidget) {
        HookWidget(hkWidget.Get(), true, true);
    }
}

// Any earlier hook is undone first, so the sorting orders recorded below are the widget's normal
// ones and not already raised values. A null widget then just clears the flags and hides the
// overlay, its catcher and the highlight.
void RookieUIHelper::HookWidget(Engine::RectTransform* widget, bool needClick, bool needOverlay) {
    CancelWidgetHooking();
    hkWidget = widget;
    widgetNeedHook = false;
    widgetHasCanvas = false;
    if (widget == nullptr) {
        widgetNeedClick = widgetNeedOverlay = false;
        Enable(Overlay, false);
        Enable(OverlayClick, false);
        Activate(TipHighlight, false);
        return;
    }
    widgetNeedClick = needClick;
    widgetNeedOverlay = needOverlay;
    Engine::GameObject& go = widget->GetGameObject();
    if (!go.ActiveInHierarchy()) {
        // An inactive widget is only remembered together with its two flags. No listener, canvas
        // or scroll is touched until CheckWidgetHooking sees it active and calls this method
        // again.
        widgetNeedHook = true;
        return;
    }
    if (needClick) {
        Engine::Ref<RookieUIHelper> self(this);
        // The generic parameter list lets one lambda serve both the button event and the toggle
        // event, whatever arguments they pass.
        const auto clicked = [self](auto&&...) {
            if (RookieUIHelper* guide = self.Get()) {
                guide->OnClickWidget();
            }
        };
        // The listener id is stored beside its button so that the cancel removes exactly this
        // listener and leaves the others in place.
        for (Engine::Button* button : go.GetComponentsInChildren<Engine::Button>()) {
            clickListeners.emplace_back(button, button->onClick.AddListener(clicked));
        }
        for (Engine::Toggle* toggle : go.GetComponentsInChildren<Engine::Toggle>()) {
            toggleListeners.emplace_back(toggle, toggle->onValueChanged.AddListener(clicked));
        }
        // Scrolling is frozen around and inside the widget so that it cannot slide away from the
        // hole. Only components active now are collected, so the cancel does not switch on one
        // that was already off.
        for (Engine::ScrollRect* scroll : AroundAndBelow<Engine::ScrollRect>(go)) {
            widgetDisabledScrolls.emplace_back(scroll);
            scroll->StopMovement();
            scroll->SetEnabled(false);
        }
        for (ScrollRectLoop* loop : AroundAndBelow<ScrollRectLoop>(go)) {
            widgetDisabledScrollLoops.emplace_back(loop);
            loop->SetEnableTouch(false);
        }
    }
    if (NonDrawingGraphic* catcher = OverlayClick.Get()) {
        catcher->SetEnabled(needOverlay);
    }
    if (!needOverlay) {
        return;
    }
    const Engine::Canvas* parentCanvas = EngineUtils::GetComponentInParent<Engine::Canvas>(go, true, true);
    // Without a parent canvas the orders below count from 0.
    const int parentOrder = parentCanvas != nullptr ? parentCanvas->SortingOrder() : 0;
    canvasOverrides.clear();
    for (Engine::Canvas* canvas : go.GetComponentsInChildren<Engine::Canvas>(true)) {
        // Order and override flag are saved before they change, and inactive children are included
        // so that they are raised too if they appear later.
        canvasOverrides.push_back({canvas, canvas->SortingOrder(), canvas->overrideSorting, {}, {}});
        // Subtracting the parent order keeps the children's distances. With a highlight order of
        // 100, a parent at 5 and a child at 7, the child goes to 100 + 7 - 5 = 102, two above the
        // widget's 100.
        canvas->SetSortingOrder(highlightLayerOrder + canvas->SortingOrder() - parentOrder);
    }
    for (Quern::UI::UIRendererOrder* order : go.GetComponentsInChildren<Quern::UI::UIRendererOrder>(true)) {
        canvasOverrides.push_back({{}, 0, false, order, {}});
        order->SetBaseOrder(highlightLayerOrder - parentOrder);
    }
    for (auto* player : go.GetComponentsInChildren<EffectSystem::LazyEffectPlayer>(true)) {
        canvasOverrides.push_back({{}, 0, false, {}, player});
        player->SetEffectBaseOrder(highlightLayerOrder - parentOrder);
    }
    Engine::Canvas* own = go.GetComponent<Engine::Canvas>();
    widgetHasCanvas = own != nullptr;
    if (own == nullptr) {
        // Sorting a widget on its own takes a canvas, so one is added when it has none. This
        // follows the loop over child canvases, which would otherwise record the new canvas as
        // well.
        own = &go.AddComponent<Engine::Canvas>();
        own->additionalShaderChannels |= static_cast<int>(Engine::AdditionalCanvasShaderChannels::TexCoord1) |
                                         static_cast<int>(Engine::AdditionalCanvasShaderChannels::TexCoord2);
        // The record holds the parent's order with the override off, which is the state this
        // canvas returns to if it stays on the widget after the cancel.
        canvasOverrides.push_back({own, parentOrder, false, {}, {}});
    }
    own->overrideSorting = true;
    // The widget's own canvas lands exactly on the highlight order; if it already existed, this
    // replaces the relative value set in the loop above.
    own->SetSortingOrder(highlightLayerOrder);
    // A raycaster is added only beside a canvas created here; a widget that brought its own canvas
    // keeps its event setup.
    if (!widgetHasCanvas && go.GetComponent<Engine::GraphicRaycaster>() == nullptr) {
        go.AddComponent<Engine::GraphicRaycaster>();
    }
}

void RookieUIHelper::CancelWidgetHooking() {
    // The reference is emptied at once, while the local pointer still serves the restoring steps
    // below.
    Engine::RectTransform* widget = std::exchange(hkWidget, nullptr).Get();
    for (const auto& scroll : widgetDisabledScrolls) {
        // Objects may have been destroyed while hooked, so each stored reference is resolved again
        // before use, here and in the loops below.
        if (Engine::ScrollRect* s = scroll.Get()) {
            s->SetEnabled(true);
        }
    }
    widgetDisabledScrolls.clear();
    for (const auto& loop : widgetDisabledScrollLoops) {
        if (ScrollRectLoop* l = loop.Get()) {
            l->SetEnableTouch(true);
        }
    }
    widgetDisabledScrollLoops.clear();
    for (const auto& [button, id] : clickListeners) {
        if (Engine::Button* b = button.Get()) {
            b->onClick.RemoveListener(id);
        }
    }
    clickListeners.clear();
    for (const auto& [toggle, id] : toggleListeners) {
        if (Engine::Toggle* t = toggle.Get()) {
            t->onValueChanged.RemoveListener(id);
        }
    }
    toggleListeners.clear();
    // The click catcher goes with the hook: left on, it would keep taking every click after the cancel.
    Enable(OverlayClick, false);
    // With no widget left, the recorded overrides, which came from its subtree, are dropped
    // instead of restored.
    if (widget == nullptr) {
        widgetNeedHook = widgetHasCanvas = widgetNeedClick = widgetNeedOverlay = false;
        Enable(Overlay, false);
        canvasOverrides.clear();
        return;
    }
    if (widgetNeedOverlay) {
        Enable(Overlay, false);
        // Each record fills either the canvas, the renderer order or the effect player, so one of
        // these branches applies per record.
        for (const Override& o : canvasOverrides) {
            if (Engine::Canvas* canvas = o.canvas.Get()) {
                canvas->SetSortingOrder(o.order);
                canvas->overrideSorting = o.overrideSorting;
            }
            if (Quern::UI::UIRendererOrder* order = o.rendererOrder.Get()) {
                // Renderer orders and effect players go back to 0, not to a remembered value, as
                // their earlier base order was not recorded.
                order->SetBaseOrder(0);
            }
            if (EffectSystem::LazyEffectPlayer* player = o.effectPlayer.Get()) {
                player->SetEffectBaseOrder(0);
            }
        }
        Engine::GameObject& go = widget->GetGameObject();
        if (!widgetHasCanvas && canvasOverrides.size() <= 1) {
            if (auto* raycaster = go.GetComponent<Engine::GraphicRaycaster>()) {
                Engine::Object::DestroyImmediate(raycaster);
            }
            if (auto* canvas = go.GetComponent<Engine::Canvas>()) {
                Engine::Object::DestroyImmediate(canvas);
            }
        }
        canvasOverrides.clear();
    }
    // The flags are cleared last because the overlay and canvas flags steer the restoring above.
    widgetNeedHook = widgetHasCanvas = widgetNeedClick = widgetNeedOverlay = false;
}

void RookieUIHelper::CheckWidgetHooking() {
    if (hkWidget && widgetNeedHook && hkWidget.Get()->GetGameObject().ActiveInHierarchy()) {
        // The flags travel by value, which matters because HookWidget starts with a cancel that
        // resets these very members.
        HookWidget(hkWidget.Get(), widgetNeedClick, widgetNeedOverlay);
    }
}

// Returns the axis-aligned world box of the rectangle's corners. If that box is at most 1 by 1,
// the active direct children that carry a graphic are added, so a zero-size container at (10, 10)
// with a child from (0, 0) to (100, 40) yields position (0, 0) and size 100 by 40.
Engine::Rect RookieUIHelper::GetContentRectInWorld(const Engine::RectTransform& w) const {
    // Inverted infinities make the first corner set all four bounds.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto grow = [&](const Engine::RectTransform& r) {
        for (const Engine::Vector3& c : r.GetWorldCorners()) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
    };
    grow(w);
    if (x1 - x0 <= 1 && y1 - y0 <= 1) {
        for (int i = 0; i < w.GetTransform().ChildCount(); ++i) {
            Engine::GameObject& child = w.GetTransform().GetChild(i).GetGameObject();
            auto* rect = child.GetComponent<Engine::RectTransform>();
            if (rect != nullptr && child.ActiveInHierarchy() &&
                child.GetComponent<Engine::Graphic>() != nullptr) {
                grow(*rect);
            }
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Engine::Canvas* RookieUIHelper::GuideCanvas() const {
    return EngineUtils::GetComponentInParent<Engine::Canvas>(GetGameObject(), true, true);
}

// Returns true when the widget sits in the left half of the view or exactly at its middle, and
// shows TipModeRight then. Without a camera or widget, vx stays 0 and the result is true as well.
bool RookieUIHelper::SetTipMode() {
    float vx = 0;
    Engine::Canvas* canvas = GuideCanvas();
    if (canvas != nullptr && canvas->worldCamera && hkWidget) {
        vx = canvas->worldCamera.Get()->WorldToViewportPoint(hkWidget.Get()->GetTransform().Position()).x;
    }
    Activate(TipModeLeft, vx > 0.5f);
    Activate(TipModeRight, vx <= 0.5f);
    return vx <= 0.5f;
}

// Only stores the values. They are read when a Pointer alignment next runs, so call this before
// setTipAlignment for them to count at once.
void RookieUIHelper::setPointerAlignment(bool flipY, float alignX, float alignY) {
    pointerFlipY = flipY;
    pointerAlignX = alignX;
    pointerAlignY = alignY;
}

void RookieUIHelper::setTipAlignment(int alignMode, float pivotX, float pivotY, float alignX, float alignY) {
    // Out-of-range modes are clamped: 7 becomes 4, which is Max, and AlignTipPanel leaves the
    // panel alone for it.
    tipAlignMode = static_cast<TipAlign>(std::clamp(alignMode, 0, 4));
    tipAlignX = alignX;
    tipAlignY = alignY;
    if (Engine::RectTransform* panel = TipPanel.Get()) {
        if (alignMode >= 1 && alignMode <= 3) {
            // For the Pointer mode this pivot is provisional, because AlignTipPanel computes
            // another one from the arrow when it has one.
            tipPanelPivot = {pivotX, pivotY};
            panel->SetPivot(tipPanelPivot);
        } else if (alignMode == 0) {
            Activate(ArrowPointer, false);
        }
    }
    AlignTipPanel(true);
}

// A forced call places the panel regardless of the cache and restarts the focus animation. Update
// makes the unforced call each frame, which goes on only after the hooked widget has moved or
// changed size.
void RookieUIHelper::AlignTipPanel(bool forceAlign) {
    Engine::RectTransform* panel = TipPanel.Get();
    Engine::RectTransform* widget = hkWidget.Get();
    if (panel == nullptr || tipAlignMode == TipAlign::Ignore || tipAlignMode == TipAlign::Max ||
        (tipAlignMode != TipAlign::Screen && widget == nullptr)) {
        return;
    }
    Engine::Rect r;
    if (tipAlignMode == TipAlign::Screen) {
        // The Screen placement does not follow a widget, so it is done once per setTipAlignment
        // and skipped in Update.
        if (!forceAlign) {
            return;
        }
        Engine::Transform* parent = panel->GetTransform().Parent();
        auto* parentRect =
            parent != nullptr ? parent->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
        r = parentRect != nullptr ? GetContentRectInWorld(*parentRect) : Engine::Rect{};
        Activate(ArrowPointer, false);
        Activate(TipModeLeft, tipAlignX > 0.5f);
        Activate(TipModeRight, tipAlignX <= 0.5f);
    } else {
        const Engine::Vector3 pos = widget->GetTransform().Position();
        const Engine::Vector2 size = widget->SizeDelta();
        if (!forceAlign && pos == cachedWidgetPos && size == cachedWidgetSize) {
            return;
        }
        // The cache is refreshed on forced calls too, so the next Update does not repeat the same
        // work.
        cachedWidgetPos = pos;
        cachedWidgetSize = size;
        r = GetContentRectInWorld(*widget);
        const bool left = SetTipMode();
        if (tipAlignMode == TipAlign::Widget) {
            Activate(ArrowPointer, false);
        } else if (Engine::RectTransform* arrow = ArrowPointer.Get()) {
            // Pointer mode replaces the alignment given to setTipAlignment with the one from
            // setPointerAlignment.
            tipAlignX = pointerAlignX;
            tipAlignY = pointerAlignY;
            const Engine::Rect a = panel->GetRect();
            // The arrow goes at 20% or 80% of the panel's width, on the bottom edge or, when
            // flipped, the top edge, moved outwards by the inset.
            Engine::Vector2 f{left ? 0.2f : 0.8f, pointerFlipY ? 1.0f : 0.0f};
            arrow->GetTransform().SetLocalScale({1, pointerFlipY ? -1.0f : 1.0f, 1});
            arrowAnchoredPosition = {a.width * f.x,
                                     a.height * f.y + (pointerFlipY ? ArrowYInset : -ArrowYInset)};
            arrow->SetAnchoredPosition(arrowAnchoredPosition);
            arrow->GetGameObject().SetActive(true);
            // Pushing the pivot outside the panel leaves room for the arrow. With a panel height
            // of 100, an arrow height of 35, an inset of 10 and an offset of 5, f.y goes from 0 to
            // -50 / 100 = -0.5, or from 1 to 1.5 when flipped. A zero height skips the division.
            if (a.height != 0) {
                f.y += (arrow->GetRect().height + ArrowYInset + ArrowYOffset) *
                       (pointerFlipY ? 1.0f : -1.0f) / a.height;
            }
            tipPanelPivot = f;
            panel->SetPivot(f);
        }
    }
    // The alignment is a fraction of the target box: a box at (100, 50) sized 80 by 40 with
    // alignment (0.5, 1) gives the point (140, 90), which is then converted into the space of the
    // panel's parent.
    const Engine::Vector3 w{r.x + r.width * tipAlignX, r.y + r.height * tipAlignY, 0};
    Engine::Transform* parent = panel->GetTransform().Parent();
    const Engine::Vector3 local = parent != nullptr ? parent->InverseTransformPoint(w) : w;
    tipPanelAnchoredPosition = {local.x, local.y};
    panel->SetAnchoredPosition(tipPanelAnchoredPosition);
    if (Engine::RectTransform* highlight = TipHighlight.Get()) {
        if (tipAlignMode == TipAlign::Screen) {
            highlight->GetGameObject().SetActive(false);
        } else {
            // The box corners are converted with the panel's transform, so this has to come after
            // the panel has received its new pivot and position.
            const Engine::Vector3 a = panel->GetTransform().InverseTransformPoint({r.x, r.y, 0});
            const Engine::Vector3 b =
                panel->GetTransform().InverseTransformPoint({r.x + r.width, r.y + r.height, 0});
            const Engine::Rect pr = panel->GetRect();
            const Engine::Vector2 pivot = panel->Pivot();
            highlight->GetGameObject().SetActive(true);
            // Local points count from the pivot, and the added term shifts them to count from the
            // panel's centre. With a width of 200 and a pivot of 0.2, a midpoint at 50 becomes 50
            // + (0.2 - 0.5) * 200 = -10.
            highlight->SetAnchoredPosition({(a.x + b.x) / 2 + (pivot.x - 0.5f) * pr.width,
                                            (a.y + b.y) / 2 + (pivot.y - 0.5f) * pr.height});
            highlight->SetSizeDelta({std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
    }
    // The cancel is required here, as DoOverlayFocus refuses to start while a sequence exists. An
    // unforced call keeps the running animation and only refreshes the numbers its shrink step
    // reads.
    if (forceAlign) {
        CancelOverlayFocus();
        DoOverlayFocus(FocusCount);
    } else {
        UpdateFocusParameters();
    }
}

// Recomputes the hole in viewport coordinates without touching the material. On false, both
// vectors keep their former values.
bool RookieUIHelper::UpdateFocusParameters() {
    Engine::Canvas* canvas = GuideCanvas();
    if (!hkWidget || !Overlay || !widgetNeedOverlay || canvas == nullptr || !canvas->worldCamera) {
        return false;
    }
    const Engine::Rect r = GetContentRectInWorld(*hkWidget.Get());
    if (r.width < 0.001f || r.height < 0.001f) {
        return false;
    }
    const Engine::Camera& camera = *canvas->worldCamera.Get();
    const float z = hkWidget.Get()->GetTransform().Position().z;
    const Engine::Vector3 p0 = camera.WorldToViewportPoint({r.x, r.y, z});
    const Engine::Vector3 p1 = camera.WorldToViewportPoint({r.x + r.width, r.y + r.height, z});
    const Engine::Vector2 c{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f};
    const Engine::Vector2 h{(p1.x - p0.x) * 0.5f, (p1.y - p0.y) * 0.5f};
    // Both half sizes are divisors below, so an empty or mirrored projection has to leave here.
    if (h.x <= 0 || h.y <= 0) {
        return false;
    }
    // The scale at which the hole reaches the farthest viewport edge.
    const float k = std::max(std::max(std::abs(c.x), std::abs(c.x - 1)) / h.x,
                             std::max(std::abs(c.y), std::abs(c.y - 1)) / h.y);
    // Both vectors hold half sizes. For a centre of (0.5, 0.5) and half sizes of 0.1 and 0.05, k
    // is max(5, 10) = 10, so the hole starts at 1.0 by 0.5 and maskParams becomes (1.0, 0.5, 0.1,
    // 0.05).
    maskRect = {c.x, c.y, h.x * k, h.y * k};
    maskParams = {h.x * k, h.y * k, h.x, h.y};
    return true;
}

void RookieUIHelper::WriteMaskRect() {
    if (Engine::Image* overlay = Overlay.Get()) {
        overlay->MaterialForRendering().SetVector(Engine::PropertyId::Of("_MaskRect"), maskRect);
    }
}

// Plays one pass of shrinking, staying and fading out. It returns false and changes nothing on
// screen if a sequence already exists or the hole cannot be computed.
bool RookieUIHelper::DoOverlayFocus() {
    Engine::Image* overlay = Overlay.Get();
    if (focusTweener || overlay == nullptr || !widgetNeedOverlay || !UpdateFocusParameters()) {
        return false;
    }
    overlay->SetEnabled(true);
    overlay->SetColor(overlayColor);
    // The wide starting hole is uploaded before the first tween step, so the overlay does not show
    // an older hole.
    WriteMaskRect();
    Engine::Ref<RookieUIHelper> self(this);
    auto shrink = Kits::Tween::To(0, 1, FocusAnimTime, [self](float t) {
        if (RookieUIHelper* guide = self.Get()) {
            // Interpolates from the start size to the final size. With 1.0 and 0.1 as ends, t =
            // 0.5 gives 0.55. The members are read at each step, so a widget that moves meanwhile
            // is followed.
            guide->maskRect[2] = guide->maskParams[0] + (guide->maskParams[2] - guide->maskParams[0]) * t;
            guide->maskRect[3] = guide->maskParams[1] + (guide->maskParams[3] - guide->maskParams[1]) * t;
            guide->WriteMaskRect();
        }
    });
    focusTweener = Kits::Tween::NewSequence();
    focusTweener->Append(shrink)
        .AppendInterval(FocusStayTime)
        .Append(Kits::Tween::Fade(*overlay, 0, FocusFadeOutTime));
    // Completion goes through the cancel, which hides the overlay, restores its colour and empties
    // focusTweener so that another focus may start.
    focusTweener->OnComplete([self] {
        if (RookieUIHelper* guide = self.Get()) {
            guide->CancelOverlayFocus();
        }
    });
    return true;
}

// Extends the sequence that the plain overload has just built with a gap, then repeats it. The
// default times make one loop 1 + 1 + 0.5 + 1 = 3.5, so three loops take 10.5.
bool RookieUIHelper::DoOverlayFocus(int numLoops) {
    if (!DoOverlayFocus()) {
        return false;
    }
    Engine::Ref<RookieUIHelper> self(this);
    focusTweener->AppendInterval(FocusLoopGapTime);
    focusTweener->SetLoops(numLoops);
    // Each pass ends with the overlay faded to zero alpha, so its colour is put back for the next
    // one.
    focusTweener->OnStepComplete([self] {
        if (RookieUIHelper* guide = self.Get(); guide != nullptr && guide->Overlay) {
            guide->Overlay.Get()->SetColor(guide->overlayColor);
        }
    });
    return true;
}

void RookieUIHelper::CancelOverlayFocus() {
    if (Engine::Image* overlay = Overlay.Get()) {
        overlay->SetEnabled(false);
        overlay->SetColor(overlayColor);
    }
    // The member is emptied before Kill, so a completion callback that re-enters this method finds
    // no sequence and does not kill it twice.
    if (auto sequence = std::exchange(focusTweener, nullptr)) {
        sequence->Kill(!sequence->IsComplete());
    }
}

// Calls the named function of the bound table with the table itself as argument. With no table
// bound or no such entry it quietly does nothing; an entry of another type throws, and both
// callers log that.
void RookieUIHelper::CallTable(const char* name) {
    lua_State* L = luaTable.State();
    if (L == nullptr) {
        return;
    }
    luaTable.Push(L);
    lua_getfield(L, -1, name);
    const int type = lua_type(L, -1);
    if (type != LUA_TFUNCTION) {
        // Both exits drop the table and the looked-up value, leaving the Lua stack at its former
        // height.
        lua_pop(L, 2);
        if (type != LUA_TNIL) {
            throw std::runtime_error(std::string("the guide's ") + name + " is not a function");
        }
        return;
    }
    // The function is taken from the stack top before the two slots are popped.
    Engine::LuaFunction func(L, -1);
    lua_pop(L, 2);
    func.Call(luaTable);
}

void RookieUIHelper::OnClickMask() {
    try {
        CallTable("onClickMask");
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        // A script error ends the handling here, so the focus is not replayed after a failed
        // callback.
        return;
    }
    // Tested after the script call, which may itself have hooked or cancelled a widget. The focus
    // then plays a single pass, unless one is already running.
    if (hkWidget) {
        DoOverlayFocus();
    }
}

void RookieUIHelper::OnClickWidget() {
    try {
        CallTable("onClickWidget");
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

void RookieUIHelper::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<RookieUIHelper>("RookieUIHelper");
    // A filled field list means an earlier call did the work; going on would add each field a
    // second time.
    if (!type.fields.empty()) {
        return;
    }
    R::AddReference(type, "hkWidget", &RookieUIHelper::hkWidget);
    R::AddField(type, "highlightLayerOrder", &RookieUIHelper::highlightLayerOrder);
    R::AddReference(type, "Overlay", &RookieUIHelper::Overlay);
    R::AddReference(type, "OverlayClick", &RookieUIHelper::OverlayClick);
    R::AddReference(type, "ClickMask", &RookieUIHelper::ClickMask);
    R::AddReference(type, "TipPanel", &RookieUIHelper::TipPanel);
    R::AddReference(type, "TipModeLeft", &RookieUIHelper::TipModeLeft);
    R::AddReference(type, "TipModeRight", &RookieUIHelper::TipModeRight);
    R::AddReference(type, "TipHighlight", &RookieUIHelper::TipHighlight);
    R::AddReference(type, "ArrowPointer", &RookieUIHelper::ArrowPointer);
    R::AddField(type, "ArrowYInset", &RookieUIHelper::ArrowYInset);
    R::AddField(type, "ArrowYOffset", &RookieUIHelper::ArrowYOffset);
    R::AddField(type, "FocusCount", &RookieUIHelper::FocusCount);
    R::AddField(type, "FocusAnimTime", &RookieUIHelper::FocusAnimTime);
    R::AddField(type, "FocusStayTime", &RookieUIHelper::FocusStayTime);
    R::AddField(type, "FocusFadeOutTime", &RookieUIHelper::FocusFadeOutTime);
    R::AddField(type, "FocusLoopGapTime", &RookieUIHelper::FocusLoopGapTime);
}

} // namespace BrixFramework
