#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/CameraEvent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowCastingMode.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Renderer;

// What was rendered, as records of the current and the previous frame: camera renders with what they
// drew, blits, mesh draws and command-buffer runs. Nothing is drawn; tests read these.
class RenderLog {
public:
    // A material as it was when used.
    struct MaterialState {
        std::string name;
        std::string shader;
        std::vector<std::string> keywords;
        ShaderProperties values;
        int renderQueue = -1;
        static MaterialState Of(const Material* m);
    };
    struct Draw {
        Ref<Renderer> renderer;
        Ref<Material> material;
        // The material's slot, which is also the sub-mesh drawn (a command buffer's draw: its sub-mesh).
        int materialIndex = 0;
        // The pass drawn, or -1 for all of the material's passes.
        int pass = -1;
        int passCount = 1;
        ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
        // The vertices and triangles of the sub-mesh drawn, as they were when drawn (a mesh whose
        // sub-meshes are not known: all its vertices and no triangles; no mesh: 0), or of the geometry a
        // particle, line or trail renderer built for the render.
        int vertices = 0;
        int triangles = 0;
        static Draw Of(Renderer& renderer, Material* material, int materialIndex, int pass, int passCount);
    };
    struct CameraRender {
        int frame = 0;
        // How many renders were in progress around this one (0: not nested).
        int nesting = 0;
        Ref<Camera> camera;
        std::string cameraName;
        int cullingMask = 0;
        Ref<RenderTexture> target; // null: the screen
        std::string replacementShader;
        std::string replacementTag;
        std::vector<Draw> draws;
        // Names of the command buffers run, with their events, in run order.
        std::vector<std::pair<CameraEvent, std::string>> commandBuffers;
        // Image-effect handlers run after the render.
        int imageEffects = 0;
    };
    struct Blit {
        int frame = 0;
        Ref<Texture> source;
        Ref<RenderTexture> destination; // null: the screen
        int sourceWidth = 0, sourceHeight = 0, destinationWidth = 0, destinationHeight = 0;
        MaterialState material;
        int pass = -1;
        // Whether the pass was computed on the texels (a built-in blit pass).
        bool computed = false;
    };
    struct MeshDraw {
        int frame = 0;
        Ref<Mesh> mesh;
        Vector3 position;
        Quaternion rotation;
        MaterialState material;
        int layer = 0;
        Ref<Camera> camera;
        // The material drawn; null once it is gone.
        Ref<Material> source;
    };
    struct CommandBufferRun {
        int frame = 0;
        std::string name;
        Ref<Camera> camera;
        int commandCount = 0;
        // The view and projection its commands set last, if any.
        std::optional<Matrix4x4> view;
        std::optional<Matrix4x4> projection;
    };

    static std::vector<CameraRender>& Renders() { return renders; }
    static std::vector<Blit>& Blits() { return blits; }
    static std::vector<MeshDraw>& MeshDraws() { return meshDraws; }
    static std::vector<CommandBufferRun>& CommandBufferRuns() { return commandBufferRuns; }

    // The renders of one camera (by name) in one frame.
    static std::vector<const CameraRender*> RendersOf(std::string_view camera, int frame);
    // Drops the records older than the previous frame.
    static void Trim(int currentFrame);
    static void Clear();

private:
    static inline std::vector<CameraRender> renders;
    static inline std::vector<Blit> blits;
    static inline std::vector<MeshDraw> meshDraws;
    static inline std::vector<CommandBufferRun> commandBufferRuns;
};

} // namespace Engine
