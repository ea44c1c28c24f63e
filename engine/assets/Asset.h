#pragma once

#include "engine/core/Object.h"

#include <string_view>

namespace Engine {

// An engine asset: something a bundle holds, as opposed to a scene object.
class Asset : public Object {
public:
    // The asset kind's name ("TextAsset", "Texture2D", ...).
    virtual std::string_view TypeName() const = 0;
};

} // namespace Engine
