#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <functional>
#include <vector>

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

enum class AdditionalCanvasShaderChannels {
    None = 0,
    TexCoord1 = 1,
    TexCoord2 = 2,
    TexCoord3 = 4,
    Normal = 8,
    Tangent = 16
};

// The root of a UI tree, or a nested canvas inside one. Screen-space canvases size their own rectangle:
// overlay canvases to the screen in pixels, camera canvases to the camera's view at the plane distance.
class Canvas : public Behaviour {
public:
    std::string_view TypeName() const override { return "Canvas"; }

    // Canvases on active objects, enabled or not, in creation order.
    static std::vector<Canvas*> AllCanvases();
    // Calls `f` for each of them, gathering nothing (a warm frame allocates nothing).
    static void ForEachActiveCanvas(const std::function<void(Canvas&)>& f);
    // Runs the canvas update cycle now: canvas rectangles, layout, then graphics.
    static void ForceUpdateCanvases();
    // Raised at the start of each canvas update cycle, before layout and graphics are rebuilt.
    static inline Event<> willRenderCanvases;
    // Raises willRenderCanvases, unless it is being raised already.
    static void SendWillRenderCanvases();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingLayerID = 0;
    bool overrideSorting = false;
    int additionalShaderChannels = 0;
    float referencePixelsPerUnit = 100;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // Own sorting order at a root or an override-sorting canvas, else the one of the canvas it draws with.
    int EffectiveSortingOrder();
    int EffectiveSortingLayer();
    // The mode that applies: a camera canvas without a camera draws as an overlay.
    RenderMode EffectiveRenderMode();
    // The camera that draws this canvas, or null for overlays.
    Camera* EventCamera();

    // Places and sizes a root screen-space canvas's rectangle.
    void UpdateCanvasRect();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Canvas* ParentCanvas() const;

    int sortingOrder = 0;
    float scaleFactor = 1;
};

} // namespace Engine
