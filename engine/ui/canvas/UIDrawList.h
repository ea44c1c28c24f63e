#pragma once

#include "engine/core/math/Color.h"

#include <functional>
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class GameObject;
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

    // A graphic of Build's list for hit tests, without its material, alpha or colour.
    struct Target {
        Graphic* graphic;
        Canvas* canvas; // as in Item
        // The nearest object at or above the graphic's own that has a canvas and passes the owner test.
        const GameObject* owner;
        int index; // its place in Build's list
    };
    // The graphics of Build that `keep` accepts, in the same order; no material is looked up. `keep` sees
    // each graphic with its owner (null without one) in hierarchy order.
    using Keep = std::function<bool(const Graphic&, const GameObject* owner)>;
    static std::vector<Target> BuildTargets(const Camera* camera, bool (*owns)(const GameObject&),
                                            const Keep& keep);
};

} // namespace Engine
