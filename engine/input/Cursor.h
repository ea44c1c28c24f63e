#pragma once

#include "engine/core/ResetRegistry.h"

namespace Engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

// The desktop mouse cursor: whether it is drawn and whether it is held in the window.
class Cursor {
public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;

    static void Reset() {
        lockState = CursorLockMode::None;
        visible = true;
    }
};

inline const bool cursorResetRegistered = ResetRegistry::Add("Engine::Cursor", [] { Cursor::Reset(); });

} // namespace Engine
