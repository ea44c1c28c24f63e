/*
 * Setters here do no drawing work: they store the value, raise a dirty flag and queue the graphic
 * with CanvasUpdateRegistry, and Rebuild later redoes the flagged parts. A mesh rebuild populates
 * the vertex helper and hands it to the mesh modifiers; a material rebuild derives a
 * stencil-tested variant inside masks and hands it to the material modifiers. The cross-fade tint,
 * the group alpha and the raycast are instead computed when asked for, the last two by walking up
 * the parents. A graphic holds one use of the stencil cache at a time, given back when it is
 * replaced or the graphic is disabled.
 */
#include "engine/ui/canvas/Graphic.h"

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/ICanvasRaycastFilter.h"
#include "engine/ui/canvas/IMaterialModifier.h"
#include "engine/ui/canvas/IMeshModifier.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/canvas/MaskUtilities.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/StencilMaterial.h"
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

Texture2D& Graphic::WhiteTexture() {
    static auto white = [] {
        auto t = std::make_shared<Texture2D>(4, 4);
        // Sixteen colours, one for each pixel of the 4 by 4 texture.
        t->SetPixels(std::vector<Color>(16, Color::White()));
        return t;
    }();
    return *white;
}

Material& Graphic::DefaultGraphicMaterial() {
    static auto material = [] {
        auto m = std::make_shared<Material>(Shader::Find("UI/Default"));
        m->SetName("Default UI Material");
        m->SetInt("_StencilComp", 8);
        m->SetInt("_StencilReadMask", 255);
        m->SetInt("_StencilWriteMask", 255);
        m->SetInt("_ColorMask", 15);
        return m;
    }();
    return *material;
}

void Graphic::Awake() {
    // Of adds the rect transform when the object has none, so it exists before layout or meshing
    // needs it.
    RectTransform::Of(GetGameObject());
}

void Graphic::OnEnable() {
    SetAllDirty();
}

// Gives back the stencil material and asks for a layout pass. No material flag is raised here;
// OnEnable marks everything dirty, which fetches a fresh variant.
void Graphic::OnDisable() {
    StencilMaterial::Remove(maskedMaterial.Get());
    maskedMaterial = nullptr;
    SetLayoutDirty();
}

void Graphic::OnDestroy() {
    // OnDisable nulls the reference after its own Remove, so a graphic disabled first does not
    // give the same use back twice.
    StencilMaterial::Remove(maskedMaterial.Get());
    maskedMaterial = nullptr;
}

void Graphic::SetColor(Color value) {
    if (color != value) {
        color = value;
        SetVerticesDirty();
    }
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Sampled before `fade` is overwritten, so a fade that interrupts another starts from the tint
    // shown now. White to black over 1 second, interrupted at 0.25, starts from 0.75 grey.
    const Color current = CanvasRendererColor();
    if (!useAlpha) {
        // With equal alpha at both ends the interpolation leaves alpha where it is, even if an
        // earlier fade was halfway through changing it.
        target.a = current.a;
    }
    const double now = ignoreTimeScale ? Time::UnscaledTime() : Time::TimeExact();
    // A negative duration becomes 0, which CanvasRendererColor reads as already at the target. The
    // clock choice is stored with the start time because the two must come from the same clock.
    fade = {current, target, now, std::max(0.0f, duration), ignoreTimeScale};
}

// Evaluates the fade on demand, so nothing has to tick it. With start 10, duration 2 and now 10.5,
// t is 0.25; past the end it clamps to 1 and the target holds. Before the first cross-fade the
// duration is 0 and the result is white.
Color Graphic::CanvasRendererColor() const {
    const double now = fade.unscaled ? Time::UnscaledTime() : Time::TimeExact();
    const float t = fade.duration > 0
                        ? std::clamp(static_cast<float>((now - fade.start) / fade.duration), 0.0f, 1.0f)
                        : 1.0f;
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(fade.from.r, fade.to.r), lerp(fade.from.g, fade.to.g), lerp(fade.from.b, fade.to.b),
            lerp(fade.from.a, fade.to.a)};
}

float Graphic::InheritedAlpha() const {
    float alpha = 1;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        // Groups on the graphic's own object count too. Two enabled groups of 0.5 give 0.25; a
        // disabled group is skipped along with its ignoreParentGroups flag.
        for (CanvasGroup* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) {
                continue;
            }
            alpha *= g->alpha;
            // Tested after the multiplication, so the group that cuts off its parents still
            // contributes its own alpha.
            if (g->ignoreParentGroups) {
                return alpha;
            }
        }
    }
    return alpha;
}

Material& Graphic::GetMaterial() const {
    return material ? *material : DefaultMaterial();
}

void Graphic::SetMaterial(Material* value) {
    if (material.Get() != value) {
        material = value;
        SetMaterialDirty();
    }
}

// Picks the base material, wraps it in a stencil test when masks enclose the graphic, then chains
// the modifiers. It changes which cached material this graphic holds, so it is not a plain getter.
Material& Graphic::MaterialForRendering() {
    Material* current = &GetMaterial();
    // Inside masks, draw only where every enclosing mask drew. A graphic that masks is handled by its mask.
    auto* ownMask = GetGameObject().GetComponent<Mask>();
    int depth = maskable && (ownMask == nullptr || !ownMask->MaskEnabled())
                    ? MaskUtilities::GetStencilDepth(
                          GetTransform(), MaskUtilities::FindRootSortOverrideCanvas(GetTransform()))
                    : 0;
    Material* masked = nullptr;
    if (depth > 0) {
        // One bit per enclosing mask, lowest for the outermost: depth 3 gives (1 << 3) - 1 = 7.
        // Mask::GetModifiedMaterial writes the same bits, so the two numberings must change
        // together.
        int ref = (1 << depth) - 1;
        masked =
            &StencilMaterial::Add(*current, ref, StencilMaterial::Op::Keep, StencilMaterial::Compare::Equal,
                                  StencilMaterial::kColorWriteAll, ref, 0);
        current = masked;
    }
    // The new use is taken before the old one is given back, so a variant that serves both times
    // keeps a user throughout. Outside masks `masked` is null and this just drops the old use.
    StencilMaterial::Remove(maskedMaterial.Get());
    maskedMaterial = masked;
    for (auto* modifier : GetGameObject().GetComponents<IMaterialModifier>()) {
        // Disabled behaviours are skipped, while a modifier that is not a Behaviour has no enabled
        // state and runs regardless. Each one receives the previous one's result, so component
        // order matters.
        if (auto* b = dynamic_cast<Behaviour*>(modifier); b == nullptr || b->IsEnabled()) {
            current = &modifier->GetModifiedMaterial(*current);
        }
    }
    return *current;
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

void Graphic::SetVerticesDirty() {
    verticesDirty = true;
    CanvasUpdateRegistry::RegisterGraphicForRebuild(*this);
}

void Graphic::SetMaterialDirty() {
    materialDirty = true;
    CanvasUpdateRegistry::RegisterGraphicForRebuild(*this);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

// The two flags are independent: a colour change rebuilds the mesh and leaves the material alone.
// The count rises on each call, even when neither flag was set.
void Graphic::Rebuild() {
    if (verticesDirty) {
        // Population and the modifiers start from an empty mesh, so quads of the last rebuild do
        // not pile up.
        mesh.Clear();
        OnPopulateMesh(mesh);
        for (auto* modifier : GetGameObject().GetComponents<IMeshModifier>()) {
            if (auto* b = dynamic_cast<Behaviour*>(modifier); b == nullptr || b->IsEnabled()) {
                modifier->ModifyMesh(mesh);
            }
        }
        verticesDirty = false;
    }
    if (materialDirty) {
        renderingMaterial = &MaterialForRendering();
        materialDirty = false;
    }
    ++rebuildCount;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.AddQuad(GetRectTransform().GetRect(), {0, 0, 1, 1}, color);
}

// After the graphic's own checks, walks from its object upwards and stops at the first filter that
// refuses the point.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!raycastTarget ||
        !RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera) ||
        !IsActiveAndEnabled()) {
        return false;
    }
    bool groupsApply = true;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (auto* filter : go.GetComponents<ICanvasRaycastFilter>()) {
            auto* b = dynamic_cast<const Behaviour*>(filter);
            if (b != nullptr && !b->IsEnabled()) {
                continue;
            }
            auto* group = dynamic_cast<const CanvasGroup*>(filter);
            // Once a group has ignored its parents, later canvas groups have no say, but other
            // filters such as masks still do.
            if (group != nullptr && !groupsApply) {
                continue;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) {
                return false;
            }
            if (group != nullptr && group->ignoreParentGroups) {
                groupsApply = false;
            }
        }
        // An override-sorting canvas draws on its own, so nothing above it filters its graphics.
        if (auto* c = go.GetComponent<Canvas>(); c != nullptr && c->overrideSorting) {
            break;
        }
    }
    return true;
}

} // namespace Engine
