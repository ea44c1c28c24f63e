#pragma once

namespace BrixFramework {

// The stored fields of the scene components of distance LOD, planar reflection and custom depth.
class SceneRenderFields {
public:
    static void Register();
};

} // namespace BrixFramework
