/*
 * Holds render work as data: recording calls append Command entries to a private list, and the
 * code that runs the buffer walks Commands() and acts on the kind of each entry. Only Clear
 * empties the list, so recording again without it adds to what is already there.
 */
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/PropertyId.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/RenderTargetIdentifier.h"
#include "engine/render/RenderTexture.h"

#include <string>
#include <vector>

namespace Engine {

class Renderer;

// A recorded list of render commands. It runs when a camera it is attached to renders (at its event), or
// at once through Graphics::ExecuteCommandBuffer; recording does nothing by itself.
class CommandBuffer {
public:
    enum class Kind {
        SetRenderTarget,
        ClearRenderTarget,
        DrawRenderer,
        DrawMesh,
        Blit,
        GetTemporaryRT,
        ReleaseTemporaryRT,
        SetGlobalFloat,
        SetGlobalVector,
        SetGlobalColor,
        SetGlobalTexture,
        SetGlobalMatrix,
        SetViewMatrix,
        SetProjectionMatrix,
        EnableShaderKeyword,
        DisableShaderKeyword,
    };
    // One flat record serves all kinds, so some fields have more than one use and many are idle in
    // a given command. Read kind first; a field that kind does not use holds a default, not a
    // setting.
    struct Command {
        Kind kind = Kind::SetRenderTarget;
        RenderTargetIdentifier target;
        RenderTargetIdentifier source;
        // Objects are held as Ref because they can be destroyed between recording and running; the
        // reference then reads as null.
        Ref<Renderer> renderer;
        Ref<Mesh> mesh;
        Ref<Material> material;
        int pass = -1;
        int subMesh = 0;
        int nameId = -1;
        int width = 0;
        int height = 0;
        int depth = 0;
        RenderTextureFormat format = RenderTextureFormat::Default;
        FilterMode filter = FilterMode::Point;
        bool clearDepth = false;
        bool clearColor = false;
        Color color;
        // The depth for ClearRenderTarget, or the number for SetGlobalFloat.
        float value = 0;
        Vector4 vector{};
        // The object's matrix for DrawMesh, otherwise the matrix being set.
        Matrix4x4 matrix;
        std::string keyword;
    };

    std::string name;

    // Keeps the name, and the vector keeps its capacity for the next recording.
    void Clear() { commands.clear(); }
    // This is the live list: recording or clearing while walking it can invalidate the iterators.
    const std::vector<Command>& Commands() const { return commands; }

    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);
    void DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex = 0, int shaderPass = -1);
    void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex = 0,
                  int shaderPass = -1);
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier dest, Material* material = nullptr,
              int pass = -1);
    // A temporary render texture under `nameId` until released or the end of the camera's render; a width
    // or height of -1 is the camera's, -2 half of it.
    void GetTemporaryRT(PropertyId nameId, int width, int height, int depthBuffer = 0,
                        FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(PropertyId nameId);
    void SetGlobalFloat(PropertyId id, float value);
    void SetGlobalVector(PropertyId id, Vector4 value);
    void SetGlobalColor(PropertyId id, Color value);
    void SetGlobalTexture(PropertyId id, RenderTargetIdentifier texture);
    void SetGlobalMatrix(PropertyId id, const Matrix4x4& value);
    void SetViewMatrix(const Matrix4x4& view);
    void SetProjectionMatrix(const Matrix4x4& projection);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    void EnableShaderKeyword(std::string_view keyword);
    void DisableShaderKeyword(std::string_view keyword);

private:
    // The reference points into the vector and is good only until the next Add, which may move the
    // entries, so fill one command before adding another.
    Command& Add(Kind kind) {
        Command& c = commands.emplace_back();
        c.kind = kind;
        return c;
    }

    std::vector<Command> commands;
};

} // namespace Engine
