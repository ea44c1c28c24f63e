#pragma once

#include <memory>

namespace Quern {

class LoaderBase;

// The two loaders one url of one kind can have at once: a synchronous and an asynchronous one.
struct LoaderPair {
    std::shared_ptr<LoaderBase> syncLoader;
    std::shared_ptr<LoaderBase> asyncLoader;

    // Puts the loader into the slot of its mode, replacing what the slot held.
    void Add(std::shared_ptr<LoaderBase> loader);
};

} // namespace Quern
