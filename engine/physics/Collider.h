#pragma once

#include "engine/core/Component.h"

namespace Engine {

// A collision shape on an object, as state.
class Collider : public Component {
public:
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value);

    bool isTrigger = false;

protected:
    Collider() = default;

private:
    bool enabled = true;
};

} // namespace Engine
