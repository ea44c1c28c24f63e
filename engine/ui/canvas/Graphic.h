#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/canvas/RectChangeListener.h"
#include "engine/ui/canvas/VertexHelper.h"

#include <algorithm>
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class RectTransform;

// Something a canvas draws: a colour, a material and a mesh built on a vertex helper, rebuilt in the
// canvas update cycle once marked dirty.
class Graphic : public Behaviour, public RectChangeListener {
public:
    Color Colour() const { return color; }
    void SetColor(Color value);
    bool raycastTarget = true;
    // Whether masks above clip this graphic.
    bool maskable = true;

    // The material set on this graphic, or the default one.
    virtual Material& GetMaterial() const;
    void SetMaterial(Material* value);
    // The material set on this graphic; null when it draws with the default one.
    Material* AssignedMaterial() const { return material.Get(); }
    virtual Material& DefaultMaterial() const { return DefaultGraphicMaterial(); }
    // The engine's default UI material, shared by every graphic without its own.
    static Material& DefaultGraphicMaterial();
    // The material after every material modifier on the object has had its turn.
    Material& MaterialForRendering();
    virtual Texture& MainTexture() const { return WhiteTexture(); }
    // The shared white texture graphics draw with when they have none.
    static Texture2D& WhiteTexture();
    // Materials drawn after this graphic's subtree, to undo what it did to the stencil.
    int PopMaterialCount() const { return static_cast<int>(popMaterials.size()); }
    void SetPopMaterialCount(int count) { popMaterials.resize(static_cast<size_t>(std::max(0, count))); }
    void SetPopMaterial(Material* m, int index) { popMaterials.at(static_cast<size_t>(index)) = m; }
    Material* GetPopMaterial(int index) const { return popMaterials.at(static_cast<size_t>(index)).Get(); }

    // The tint the canvas draws this graphic with on top of its colour, fading towards the target of the
    // last cross-fade; without `useAlpha` the alpha stays as it is.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color CanvasRendererColor() const;
    // The product of the alphas of the enabled canvas groups above, up to one that ignores its parents.
    float InheritedAlpha() const;

    RectTransform& GetRectTransform() const;
    // The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    void SetAllDirty();
    bool VerticesDirty() const { return verticesDirty; }
    bool MaterialDirty() const { return materialDirty; }
    // Marks the layout this graphic's size feeds for rebuild.
    void SetLayoutDirty();

    // Rebuilds what is dirty: the mesh (populate, then mesh modifiers) and the rendering material.
    void Rebuild();
    // The mesh from the last rebuild.
    const VertexHelper& Mesh() const { return mesh; }
    int RebuildCount() const { return rebuildCount; }

    // Whether the pointer at the screen point lands on this graphic: a raycast target whose rectangle holds
    // the point, with every raycast filter at or above it agreeing.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    friend class CanvasUpdateRegistry;

    Color color = Color::White();
    struct Fade {
        Color from = Color::White();
        Color to = Color::White();
        double start = 0;
        float duration = 0;
        bool unscaled = true;
    } fade;
    Ref<Material> material;
    Ref<Material> renderingMaterial;
    Ref<Material> maskedMaterial; // this graphic's use of the stencil cache
    std::vector<Ref<Material>> popMaterials;
    VertexHelper mesh;
    bool verticesDirty = true;
    bool materialDirty = true;
    int rebuildCount = 0;
    bool queuedForRebuild = false; // in the registry's rebuild queue
};

} // namespace Engine
