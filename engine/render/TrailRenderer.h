#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// A renderer of the trail its object leaves, as its settings; Clear drops the trail (counted).
class TrailRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "TrailRenderer"; }

    void Clear() { ++clears; }
    int ClearCount() const { return clears; }

    float time = 5;
    float startWidth = 1;
    float endWidth = 1;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

private:
    int clears = 0;
};

} // namespace Engine
