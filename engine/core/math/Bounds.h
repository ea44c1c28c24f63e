/*
 * Keeps a box as centre and size and works out its corners on demand.
 */
#pragma once

#include "engine/core/math/Vector3.h"

#include <algorithm>

namespace Engine {

// An axis-aligned box by centre and size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }
    Vector3 Min() const { return center - size / 2; }
    Vector3 Max() const { return center + size / 2; }
    Vector3 Extents() const { return size / 2; }
    // Size 2 at the origin spans -1 to 1 on x; adding x = 3 gives -1 to 3, so centre 1 and size 4.
    void Encapsulate(Vector3 p) {
        Vector3 lo = Min(), hi = Max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
};

} // namespace Engine
