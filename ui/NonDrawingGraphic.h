#pragma once

#include "engine/ui/canvas/Graphic.h"

namespace BrixFramework {

// A graphic that draws nothing and never asks for a rebuild, but still catches touches.
class NonDrawingGraphic : public Engine::Graphic {
public:
    std::string_view TypeName() const override { return "NonDrawingGraphic"; }

    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

    static void RegisterFields();

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

} // namespace BrixFramework
