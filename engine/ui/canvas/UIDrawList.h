#pragma once

#include "engine/core/math/Color.h"

#include <vector>

namespace Engine {

class Camera;
class Canvas;
class Graphic;
class Material;

// What a camera would draw of the UI, in drawing order, without a GPU.
class UIDrawList {
public:
    struct Item {
        Graphic* graphic;
        Canvas* canvas; // the root or override-sorting canvas the graphic is sorted with
        Material* material;
        float alpha; // the canvas groups' alpha over the graphic
        Color color; // the graphic's colour times its cross-fade tint, alpha included
    };

    // Overlay canvases for a null camera; otherwise the camera canvases bound to it and the world canvases,
    // graphics on layers outside its culling mask left out. Canvases are ordered by sorting layer and
    // sorting order, then hierarchy order; graphics within one in hierarchy order. Disabled canvases and
    // inactive objects draw nothing.
    static std::vector<Item> Build(const Camera* camera);
};

} // namespace Engine
