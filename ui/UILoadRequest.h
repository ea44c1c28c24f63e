#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Quern::UI {

// A loaded asset handed along with a request; nothing reads it.
class UILoadRequest {
public:
    Engine::Ref<Engine::Object> Asset;
};

} // namespace Quern::UI
