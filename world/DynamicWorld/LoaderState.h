#pragma once

namespace BrixFramework::DynamicWorld {

// State of the chunk loader.
enum class LoaderState : int {
    Unloaded = 0,
    PreLoading = 1,
    Loaded = 2,
    UnLoading = 3,
};

} // namespace BrixFramework::DynamicWorld
