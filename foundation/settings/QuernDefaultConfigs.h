#pragma once

namespace Quern {

// Keys of section "Quern" with a typed accessor.
enum class QuernDefaultConfigs {
    AssetBundleExt = 0,
    ProductRelPath = 1,
    AssetBundleBuildRelPath = 2,
    BuildTemp = 3,
    StreamingBundlesFolderName = 4,
};

} // namespace Quern
