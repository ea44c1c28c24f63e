#pragma once

#include <memory>

namespace Quern::UI {

// The window manager, one per process.
class UIModule {
public:
    static inline std::shared_ptr<UIModule> Instance;
};

} // namespace Quern::UI
