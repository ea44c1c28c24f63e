/*
 * Sorts a loader into the slot for its load mode, replacing that slot's previous one; the pointer
 * is dereferenced, so it must not be null.
 */
#include "foundation/LoaderPair.h"

#include "foundation/LoaderBase.h"

namespace Quern {

void LoaderPair::Add(std::shared_ptr<LoaderBase> loader) {
    if (loader->IsLoadModeSync()) {
        syncLoader = std::move(loader);
    } else {
        asyncLoader = std::move(loader);
    }
}

} // namespace Quern
