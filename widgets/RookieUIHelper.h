/*
 * Declares the guide component, its scene references, tuning values and hooking state. Public
 * fields hold the setup that RegisterFields publishes by name, while the private part records what
 * a hook changed and the current focus hole. A guide step binds a Lua table for click reports,
 * hooks the screen or a widget, then sets the tip alignment, which also starts the focus animation
 * if the overlay was requested.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "engine/script/LuaTable.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Toggle;
} // namespace Engine

namespace Kits {
class Sequence;
}

class ScrollRectLoop;

namespace Quern::UI {
class UIRendererOrder;
}

namespace BrixFramework::EffectSystem {
class LazyEffectPlayer;
}

namespace BrixFramework {

class NonDrawingGraphic;

// The newbie-guide overlay: blocks the whole screen (modal step) or hooks one control of an open window,
// lifting it above the dimming overlay, reporting its clicks, freezing the scrolling around it, shrinking
// a focus hole onto it and placing a tip panel with an arrow beside it. Cancelling restores all of it.
class RookieUIHelper : public Engine::Behaviour {
public:
    // Pointer and Widget place the panel against the hooked widget, Pointer also with the arrow;
    // Screen uses the panel's parent rectangle. Ignore and Max leave the panel where it is.
    enum class TipAlign { Ignore = 0, Pointer = 1, Widget = 2, Screen = 3, Max = 4 };

    std::string_view TypeName() const override { return "RookieUIHelper"; }

    Engine::Ref<Engine::RectTransform> hkWidget;
    // Sorting order given to the hooked widget's canvas; its child canvases are placed relative to
    // it.
    int highlightLayerOrder = 0;
    Engine::Ref<Engine::Image> Overlay;
    // Enabled while a widget is hooked with the overlay; ClickMask serves the modal step instead.
    // Both report to OnClickMask.
    Engine::Ref<NonDrawingGraphic> OverlayClick;
    Engine::Ref<NonDrawingGraphic> ClickMask;
    Engine::Ref<Engine::RectTransform> TipPanel;
    Engine::Ref<Engine::RectTransform> TipModeLeft;
    Engine::Ref<Engine::RectTransform> TipModeRight;
    Engine::Ref<Engine::RectTransform> TipHighlight;
    Engine::Ref<Engine::RectTransform> ArrowPointer;
    // Distance the arrow is moved outwards from the panel's edge; it also adds to the gap between
    // panel and widget.
    float ArrowYInset = 0;
    float ArrowYOffset = 0;
    // Loop count for the focus started by a forced alignment; a click on the mask plays one pass
    // regardless.
    int FocusCount = 3;
    float FocusAnimTime = 1;
    float FocusStayTime = 1;
    float FocusFadeOutTime = 0.5f;
    float FocusLoopGapTime = 1;

    void BindLuaObj(Engine::LuaTable table);
    void HookModal();
    void HookWidget(Engine::RectTransform* widget, bool needClick, bool needOverlay);
    void setPointerAlignment(bool flipY, float alignX, float alignY);
    void setTipAlignment(int alignMode, float pivotX, float pivotY, float alignX, float alignY);
    void CancelHooking();

    bool DoOverlayFocus();
    bool DoOverlayFocus(int numLoops);
    void CancelOverlayFocus();
    bool IsFocusing() const { return focusTweener != nullptr; }
    Engine::Vector4 MaskRect() const { return maskRect; }
    // True while the hooked widget is inactive and its hook waits for Update.
    bool IsWidgetPending() const { return widgetNeedHook; }

    void DoHookModal() { HookModal(); }
    void DoHookWidget();
    void UndoHooking() { CancelHooking(); }
    void TestDoOverlayFocus() { DoOverlayFocus(3); }

    static void RegisterFields();

protected:
    void Awake() override { Init(); }
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One lifted object: a canvas with its previous order and override flag, or a renderer order or an
    // effect player, which go back to base order 0.
    struct Override {
        Engine::Ref<Engine::Canvas> canvas;
        int order = 0;
        bool overrideSorting = false;
        Engine::Ref<Quern::UI::UIRendererOrder> rendererOrder;
        Engine::Ref<EffectSystem::LazyEffectPlayer> effectPlayer;
    };

    void Init();
    void CancelModalHooking();
    void CancelWidgetHooking();
    void CheckWidgetHooking();
    void AlignTipPanel(bool forceAlign);
    bool SetTipMode();
    Engine::Rect GetContentRectInWorld(const Engine::RectTransform& w) const;
    Engine::Canvas* GuideCanvas() const;
    bool UpdateFocusParameters();
    void WriteMaskRect();
    void OnClickMask();
    void OnClickWidget();
    void CallTable(const char* name);

    bool hasInited = false;
    Engine::LuaTable luaTable;
    // Holds only what the current hook switched off, so that the cancel re-enables just these.
    std::vector<Engine::Ref<Engine::ScrollRect>> widgetDisabledScrolls;
    std::vector<Engine::Ref<ScrollRectLoop>> widgetDisabledScrollLoops;
    std::vector<Override> canvasOverrides;
    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> clickListeners;
    std::vector<std::pair<Engine::Ref<Engine::Toggle>, int>> toggleListeners;
    bool widgetNeedHook = false;
    // Tells the cancel whether the widget brought its own canvas.
    bool widgetHasCanvas = false;
    bool widgetNeedClick = false;
    bool widgetNeedOverlay = false;
    TipAlign tipAlignMode = TipAlign::Ignore;
    float tipAlignX = 0, tipAlignY = 0;
    bool pointerFlipY = false;
    float pointerAlignX = 0, pointerAlignY = 0;
    // Position and size at the last widget-based alignment; Update skips the layout while both are
    // unchanged.
    Engine::Vector3 cachedWidgetPos;
    Engine::Vector2 cachedWidgetSize;
    // The overlay's unfaded colour, put back after each fade and on cancel.
    Engine::Color overlayColor = Engine::Color::White();
    // Non-null exactly while a focus counts as running, which also blocks a second start.
    std::shared_ptr<Kits::Sequence> focusTweener;
    // Current hole in viewport units: centre in the first two components, half sizes in the last
    // two.
    Engine::Vector4 maskRect{1, 1, 1, 1};
    // Half sizes of the hole at the start of the shrink, then at its end.
    Engine::Vector4 maskParams{1, 1, 1, 1};

    // Shared by all helpers, so the last placement carries over to the next instance's Init.
    static inline Engine::Vector2 tipPanelPivot;
    static inline Engine::Vector2 tipPanelAnchoredPosition;
    static inline Engine::Vector2 arrowAnchoredPosition;
};

} // namespace BrixFramework
