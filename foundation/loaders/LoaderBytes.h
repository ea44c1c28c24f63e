#pragma once

#include "foundation/loaders/LoaderBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quern {

// A whole file of the bundle folder as bytes, document copy first; completes inside Load in either mode.
class LoaderBytes : public LoaderBase {
public:
    using ByteArray = std::shared_ptr<const std::vector<std::uint8_t>>;

    const ByteArray& Bytes() const { return bytes; }

protected:
    Engine::Routine CoLoad() override;

private:
    ByteArray bytes;
};

} // namespace Quern
