#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// A renderer of a mesh deformed by bones.
class SkinnedMeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }
};

} // namespace Engine
