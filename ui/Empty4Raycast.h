#pragma once

#include "engine/ui/canvas/Graphic.h"

// A graphic that draws nothing but still catches touches.
class Empty4Raycast : public Engine::Graphic {
public:
    std::string_view TypeName() const override { return "Empty4Raycast"; }

    static void RegisterFields();

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};
