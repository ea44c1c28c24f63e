#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/DeviceDrawer.h"

#include <span>
#include <vector>

namespace Engine {

class Camera;
class Material;
class RenderTexture;
class Renderer;
class Texture;

// What projects a picture onto the renderers it covers, drawn into each camera's render after the opaque
// renderers: projectors, and shadows cast by projection.
class ProjectionPass : public Behaviour {
public:
    // Draws onto `visible` (what the camera draws, in draw order).
    virtual void DrawProjection(const Camera& camera, const DeviceDrawer::View& view,
                                std::span<Renderer* const> visible) = 0;

    // The enabled passes on active objects, in the order they were enabled.
    static std::vector<ProjectionPass*> Enabled();
    // Draws the casters' meshes through `worldToClip` into the current target with the built-in
    // `fragment` program (depth tested and written, both faces).
    static void DrawCasters(std::span<const Renderer* const> casters, const Matrix4x4& worldToClip,
                            std::string_view fragment);

protected:
    // A mesh renderer (not particles, lines or trails) whose bounds lie at least partly inside the
    // projection `worldToClip`.
    static bool Covers(const Matrix4x4& worldToClip, const Renderer& renderer);
    // Draws `renderer`'s mesh again, coloured by `material`'s colour times `texture` (the material's main
    // texture when null) seen through `worldToClip`, alpha-blended over what is drawn, only inside the
    // projection and on faces turned towards `towards` (the direction the projection travels).
    static void DrawOnto(const DeviceDrawer::View& view, const Renderer& renderer, const Material* material,
                         const Texture* texture, const Matrix4x4& worldToClip, Vector3 towards);

    // The casters' silhouette seen through `worldToClip`: opaque white where they cover it, transparent
    // elsewhere, in a temporary texture of `side` texels the caller releases to the pool; null when it
    // cannot be made.
    static RenderTexture* Silhouette(std::span<const Renderer* const> casters, const Matrix4x4& worldToClip,
                                     int side);

    void OnEnable() override;
};

} // namespace Engine
