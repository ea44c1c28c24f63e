/*
 * Files a loader under its own mode, so a synchronous and an asynchronous one can coexist.
 */
#include "foundation/loaders/LoaderPair.h"

#include "foundation/loaders/LoaderBase.h"

namespace Quern {

void LoaderPair::Add(std::shared_ptr<LoaderBase> loader) {
    if (loader->IsLoadModeSync()) {
        syncLoader = std::move(loader);
    } else {
        asyncLoader = std::move(loader);
    }
}

} // namespace Quern
