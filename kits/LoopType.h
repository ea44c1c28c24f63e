#pragma once

namespace Kits {

// How a looping tween starts its next loop: from the start again, back from where it ended, or onward from
// the end by one more full change.
enum class LoopType { Restart, Yoyo, Incremental };

} // namespace Kits
