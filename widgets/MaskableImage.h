#pragma once

#include "engine/ui/widgets/Image.h"

namespace Engine {
class VertexHelper;
}

// An image whose simple quad carries a second texture-coordinate set: the vertex position relative to the
// image's pivot, in rectangle widths and heights, for mask shaders. Other drawing modes are the image's own.
class MaskableImage : public Engine::Image {
public:
    std::string_view TypeName() const override { return "MaskableImage"; }

    static void RegisterFields();

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    void GenerateSimpleSpriteWithUV1(Engine::VertexHelper& vh, bool preserveAspect) const;
};
