#pragma once

namespace BrixFramework {

// How a knot holds its two handles: freely, on one line, or as mirror images.
enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

} // namespace BrixFramework
