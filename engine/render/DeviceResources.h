#pragma once

#include "engine/render/device/RenderDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Mesh;
class Shader;
class Texture;

// The device copies of what the engine holds: textures, meshes and programs, made on first use, made again
// when their source changes, and released with their source or with the device.
class DeviceResources {
public:
    using Handle = RenderDevice::Handle;

    // The texture to sample for `texture`: a render texture's target, an uploaded Texture2D, else white.
    static Handle TextureOf(const Texture* texture);
    // The device mesh of the mesh's geometry (all sub-meshes in one index list), or 0 without positions.
    static Handle MeshOf(const Mesh& mesh);
    // The index range of a sub-mesh within MeshOf's indices.
    struct Range {
        int first = 0;
        int count = 0;
    };
    static Range SubMeshRange(const Mesh& mesh, int subMesh);
    // A quad over 0..1 with texture coordinates 0..1, for blits and full-target passes.
    static Handle Quad();

    // The program of a shader's pass with `defines`: the pass's own sources, else the built-in program of
    // the shader's family (or `fallbackFamily` for no shader), else magenta (logged once per shader).
    static Handle ProgramOf(const Shader* shader, int pass, const std::vector<std::string>& defines,
                            std::string_view fallbackFamily = "Standard");
    // A built-in program from two files of engine/render/shaders/; 0 (logged) when it does not build.
    static Handle Builtin(std::string_view vertexFile, std::string_view fragmentFile,
                          const std::vector<std::string>& defines = {});
    // Whether the shader's pass has a program of its own or its family's (no magenta).
    static bool HasProgram(const Shader* shader, int pass);

    // Compiles every pass of a shader (found by name) with the keywords it declares among `keywords`: the
    // variant warm-up.
    static void WarmUp(std::string_view shaderName, const std::vector<std::string>& keywords);
    // Programs built (or found broken) so far.
    static int ProgramCount();

    // Frees copies whose source is gone.
    static void Sweep();
    // Frees every copy (the device is going away).
    static void ReleaseAll();
};

} // namespace Engine
