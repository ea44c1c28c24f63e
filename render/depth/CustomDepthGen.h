#pragma once

namespace BrixFramework {

// The custom depth pass; while ForceDisable is set it counts as unavailable.
class CustomDepthGen {
public:
    static inline bool ForceDisable = false;
};

} // namespace BrixFramework
