#pragma once

#include "engine/assets/PropertyId.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"

namespace Engine {

enum class BuiltinRenderTextureType { None = 0, CurrentActive = 1, CameraTarget = 2 };

// Where a command renders or reads: a texture, a temporary or global texture by property id, the current
// target or the camera's target.
struct RenderTargetIdentifier {
    BuiltinRenderTextureType type = BuiltinRenderTextureType::None;
    int nameId = -1;
    Ref<Texture> texture;

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(BuiltinRenderTextureType t) : type(t) {}
    RenderTargetIdentifier(PropertyId id) : nameId(id.value) {}
    RenderTargetIdentifier(Texture* t) : texture(t) {}
    bool operator==(const RenderTargetIdentifier&) const = default;
};

} // namespace Engine
