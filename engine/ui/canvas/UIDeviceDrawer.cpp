/*
 * Draws the UI list for one camera, or for the overlay, through the render device. Each item's
 * mesh is uploaded once and reused until its graphic is rebuilt, then drawn with a scissor worked
 * out from the masks above it. Masks with pop materials wait on a stack and are drawn a second
 * time once the list has left their children. The mesh copies are shared by all draws, cleared
 * when the device changes and swept of dead graphics after each overlay draw.
 */
#include "engine/ui/canvas/UIDeviceDrawer.h"

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {

// The device's copy of one graphic's mesh. A handle of 0 means nothing is uploaded yet, and
// `rebuild` holds the graphic's rebuild count at the last upload.
struct MeshCopy {
    Ref<Graphic> graphic;
    RenderDevice::Handle handle = 0;
    int rebuild = -1;
    int indexCount = 0;
};

std::unordered_map<const Graphic*, MeshCopy>& Meshes() {
    // The map is released from its owner on purpose, so it is never destroyed at exit and stays
    // usable by code that runs late.
    static auto* all = std::make_unique<std::unordered_map<const Graphic*, MeshCopy>>().release();
    return *all;
}

// A handle means something only to the device that made it, so the copies are dropped here and
// MeshOf uploads them again when next needed. The comma expression yields true, which lets the
// registration run as a static initialiser.
const bool deviceChangeRegistered = (RenderDevice::OnChange([] {
                                         for (auto& [g, m] : Meshes()) {
                                             RenderDevice::Current().DestroyMesh(m.handle);
                                         }
                                         Meshes().clear();
                                     }),
                                     true);

const MeshCopy* MeshOf(const Graphic& g) {
    MeshCopy& copy = Meshes()[&g];
    RenderDevice& device = RenderDevice::Current();
    // The map is keyed by address, and a new graphic can take the address of a destroyed one. The
    // Ref tells them apart, and it also differs for an entry just created by the lookup above.
    if (copy.graphic.Get() != &g) {
        if (copy.handle != 0) {
            device.DestroyMesh(copy.handle);
        }
        copy = {};
        copy.graphic = const_cast<Graphic*>(&g);
    }
    // An unchanged rebuild count means the uploaded mesh is still current, so most of the work
    // below is skipped.
    if (copy.handle != 0 && copy.rebuild == g.RebuildCount()) {
        return &copy;
    }
    const auto& source = g.Mesh().Vertices();
    std::vector<DeviceVertex> vertices(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const UIVertex& v = source[i];
        vertices[i].position = {v.position.x, v.position.y, v.position.z};
        vertices[i].uv0 = {v.uv0.x, v.uv0.y};
        vertices[i].uv1 = {v.uv1.x, v.uv1.y};
        vertices[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
    }
    std::vector<std::uint32_t> indices;
    for (int index : g.Mesh().Indices()) {
        if (index >= 0 && static_cast<size_t>(index) < vertices.size()) {
            indices.push_back(static_cast<std::uint32_t>(index));
        }
    }
    if (copy.handle == 0) {
        copy.handle = device.CreateMesh(vertices, indices);
    } else {
        device.UpdateMesh(copy.handle, vertices, indices);
    }
    copy.rebuild = g.RebuildCount();
    copy.indexCount = static_cast<int>(indices.size());
    return &copy;
}

// Drops copies whose graphic is gone, seen by the Ref no longer matching the key. The device mesh
// has to be destroyed here, because erasing the entry doesn't free it.
void Sweep() {
    std::erase_if(Meshes(), [](auto& entry) {
        if (entry.second.graphic.Get() != entry.first) {
            RenderDevice::Current().DestroyMesh(entry.second.handle);
            return true;
        }
        return false;
    });
}

// The screen rectangle of the rectangle masks above the graphic (their intersection), or none.
std::optional<DeviceRect> ClipOf(const Graphic& g, const Matrix4x4& viewProjection,
                                 const DeviceRect& viewport) {
    std::optional<DeviceRect> clip;
    // The walk starts at the graphic's own object, so a mask beside the graphic clips it too.
    for (const Transform* t = &g.GetTransform(); t != nullptr; t = t->Parent()) {
        const RectMask2D* mask = t->GetGameObject().GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->IsActiveAndEnabled() || !g.maskable) {
            continue;
        }
        const auto corners = RectTransform::Of(t->GetGameObject()).GetWorldCorners();
        // The limits start inside out so that the first corner replaces them. The result is an
        // axis-aligned box, so a rotated mask clips to the box around it.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& c : corners) {
            const Vector4 p = viewProjection * Vector4{c.x, c.y, c.z, 1};
            // A zero w would make the division below fail, so 1 is used instead.
            const float w = p[3] != 0 ? p[3] : 1;
            // Clip space from -1 to 1 is mapped onto the viewport: with x 0 and width 800, a
            // divided value of 0.5 lands at 0.75 * 800 = 600.
            const float sx = viewport.x + (p[0] / w * 0.5f + 0.5f) * viewport.width;
            const float sy = viewport.y + (p[1] / w * 0.5f + 0.5f) * viewport.height;
            x0 = std::min(x0, sx);
            y0 = std::min(y0, sy);
            x1 = std::max(x1, sx);
            y1 = std::max(y1, sy);
        }
        DeviceRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
        // Both edges are rounded before subtracting, so the right edge lands on its own nearest
        // pixel. Edges at 10.4 and 20.6 give x 10 and width 21 - 10 = 11.
        r.width = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
        r.height = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
        if (clip) {
            const int ax = std::max(clip->x, r.x), ay = std::max(clip->y, r.y);
            const int bx = std::min(clip->x + clip->width, r.x + r.width);
            const int by = std::min(clip->y + clip->height, r.y + r.height);
            // Masks that don't overlap would give a negative size, which is clamped to 0. Spans 0
            // to 100 and 150 to 200 give 100 - 150 = -50, hence width 0.
            r = {ax, ay, std::max(0, bx - ax), std::max(0, by - ay)};
        }
        clip = r;
    }
    return clip;
}

} // namespace

void UIDeviceDrawer::Install() {
    // A drawer that is already set is left in place, so repeated calls change nothing.
    if (!RenderDriver::overlayDrawer) {
        RenderDriver::overlayDrawer = [](const Camera* camera, const DeviceDrawer::View& view) {
            Draw(camera, view);
        };
    }
}

void UIDeviceDrawer::Draw(const Camera* camera, const DeviceDrawer::View& base) {
    DeviceDrawer::View view = base;
    if (camera == nullptr) {
        // Overlay canvases lie in screen pixels.
        view.view = Matrix4x4::Identity();
        // One unit becomes one pixel of the target, with the origin at a corner.
        view.projection = Matrix4x4::Ortho(0, static_cast<float>(view.target->Width()), 0,
                                           static_cast<float>(view.target->Height()), -10000, 10000);
        view.viewport = {0, 0, view.target->Width(), view.target->Height()};
    }
    const Matrix4x4 viewProjection = view.projection * view.view;
    // Masks write the stencil from zero and give it back after their children.
    if (view.Bind() != 0) {
        RenderDevice::Current().Clear(std::nullopt, false, true, view.viewport);
    }
    // Draws a graphic's mesh with a material (its own or one of its pop materials).
    auto draw = [&](const UIDrawList::Item& item, Material& material) {
        const Graphic& g = *item.graphic;
        if (g.Mesh().Indices().empty()) {
            return;
        }
        const MeshCopy* mesh = MeshOf(g);
        if (mesh == nullptr || mesh->indexCount == 0) {
            return;
        }
        ShaderProperties block;
        block.SetTexture("_MainTex", &g.MainTexture());
        const Color tint = g.CanvasRendererColor();
        block.SetVector("_RendererColor", {tint.r, tint.g, tint.b, tint.a * item.alpha});
        // The state is first read from the material, then blending, culling and depth are
        // overridden, so UI is drawn in list order whatever depth the target holds.
        DeviceState state = DeviceDrawer::StateOf(&material, material.GetShader(), 0);
        state.blend = DeviceBlend::Alpha;
        state.cull = DeviceCull::Off;
        state.depthWrite = false;
        state.depthTest = DeviceCompare::Always;
        state.scissor = ClipOf(g, viewProjection, view.viewport);
        // An empty rectangle means the masks hide the graphic completely. This differs from having
        // no scissor at all, which leaves it unclipped.
        if (state.scissor && (state.scissor->width == 0 || state.scissor->height == 0)) {
            return;
        }
        DeviceDrawer::DrawGeometry(view, mesh->handle, 0, mesh->indexCount,
                                   g.GetTransform().LocalToWorldMatrix(), &material, &block, &state,
                                   "UI/Default");
    };
    // Graphics with pop materials (masks) whose children are still being drawn, innermost last: each pops
    // once the list leaves its children (or its canvas).
    std::vector<UIDrawList::Item> open;
    auto popUntil = [&](const UIDrawList::Item* next) {
        while (!open.empty()) {
            const UIDrawList::Item& top = open.back();
            // For a mask M with child A followed by M's sibling B, M stays open before A and is
            // popped before B.
            if (next != nullptr && next->canvas == top.canvas &&
                next->graphic->GetTransform().IsChildOf(top.graphic->GetTransform())) {
                // The stack is nested, so if the innermost mask still encloses the next item, the
                // ones below it stay open as well.
                return;
            }
            for (int i = 0; i < top.graphic->PopMaterialCount(); ++i) {
                if (Material* pop = top.graphic->GetPopMaterial(i)) {
                    // The mask's own mesh is drawn again, now with a pop material, to undo what it
                    // wrote to the stencil.
                    draw(top, *pop);
                }
            }
            open.pop_back();
        }
    };
    for (const UIDrawList::Item& item : UIDrawList::Build(camera)) {
        // Finished masks must be popped before this item is drawn, or it would be tested against a
        // stencil that isn't meant for it.
        popUntil(&item);
        draw(item, *item.material);
        if (item.graphic->PopMaterialCount() > 0) {
            open.push_back(item);
        }
    }
    // Masks at the end of the list have no following item to close them.
    popUntil(nullptr);
    if (camera == nullptr) {
        Sweep();
    }
}

} // namespace Engine
