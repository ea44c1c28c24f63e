/*
 * Records render commands by appending filled-in entries to the buffer's list. The recording
 * methods get a fresh entry from Add, set just the fields their kind needs and leave the rest at
 * Command's defaults. Call order is therefore list order. Arguments are stored unchecked, null
 * pointers included, so checking them is left to the code that runs the list.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/Renderer.h"

namespace Engine {

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
    Add(Kind::SetRenderTarget).target = std::move(target);
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
    Command& c = Add(Kind::ClearRenderTarget);
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = backgroundColor;
    // The clear depth goes in the float field; the int depth field serves GetTemporaryRT and would
    // cut a depth of 0.5 to 0.
    c.value = depth;
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int subMeshIndex, int shaderPass) {
    Command& c = Add(Kind::DrawRenderer);
    c.renderer = renderer;
    c.material = material;
    c.subMesh = subMeshIndex;
    c.pass = shaderPass;
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex,
                             int shaderPass) {
    Command& c = Add(Kind::DrawMesh);
    c.mesh = mesh;
    c.matrix = matrix;
    c.material = material;
    c.subMesh = subMeshIndex;
    c.pass = shaderPass;
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier dest, Material* material,
                         int pass) {
    Command& c = Add(Kind::Blit);
    // A blit reads source and writes target, the same field SetRenderTarget fills.
    c.source = std::move(source);
    c.target = std::move(dest);
    c.material = material;
    c.pass = pass;
}

void CommandBuffer::GetTemporaryRT(PropertyId nameId, int width, int height, int depthBuffer,
                                   FilterMode filter, RenderTextureFormat format) {
    Command& c = Add(Kind::GetTemporaryRT);
    // Just the id's number is kept. ReleaseTemporaryRT records the same number, which is how the
    // two commands are matched.
    c.nameId = nameId.value;
    c.width = width;
    c.height = height;
    c.depth = depthBuffer;
    c.filter = filter;
    c.format = format;
}

void CommandBuffer::ReleaseTemporaryRT(PropertyId nameId) {
    Add(Kind::ReleaseTemporaryRT).nameId = nameId.value;
}

void CommandBuffer::SetGlobalFloat(PropertyId id, float value) {
    Command& c = Add(Kind::SetGlobalFloat);
    c.nameId = id.value;
    c.value = value;
}

void CommandBuffer::SetGlobalVector(PropertyId id, Vector4 value) {
    Command& c = Add(Kind::SetGlobalVector);
    c.nameId = id.value;
    c.vector = value;
}

void CommandBuffer::SetGlobalColor(PropertyId id, Color value) {
    Command& c = Add(Kind::SetGlobalColor);
    c.nameId = id.value;
    c.color = value;
}

void CommandBuffer::SetGlobalTexture(PropertyId id, RenderTargetIdentifier texture) {
    Command& c = Add(Kind::SetGlobalTexture);
    c.nameId = id.value;
    // The texture is an input here, so it goes in source and target stays at its default.
    c.source = std::move(texture);
}

void CommandBuffer::SetGlobalMatrix(PropertyId id, const Matrix4x4& value) {
    Command& c = Add(Kind::SetGlobalMatrix);
    c.nameId = id.value;
    c.matrix = value;
}

void CommandBuffer::SetViewMatrix(const Matrix4x4& view) {
    Add(Kind::SetViewMatrix).matrix = view;
}

void CommandBuffer::SetProjectionMatrix(const Matrix4x4& projection) {
    Add(Kind::SetProjectionMatrix).matrix = projection;
}

// Records two separate entries, view first, since no kind covers the pair.
void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    SetViewMatrix(view);
    SetProjectionMatrix(projection);
}

void CommandBuffer::EnableShaderKeyword(std::string_view keyword) {
    // The characters are copied into the command's own string, so the caller's view need not
    // outlive the call.
    Add(Kind::EnableShaderKeyword).keyword = keyword;
}

void CommandBuffer::DisableShaderKeyword(std::string_view keyword) {
    Add(Kind::DisableShaderKeyword).keyword = keyword;
}

} // namespace Engine
