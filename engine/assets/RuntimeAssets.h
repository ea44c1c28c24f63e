#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Assets that scripts make at run time (a texture, an override controller): each lives until it is
// destroyed, as loaded assets live until their bundle unloads. Handles to them read as null afterwards.
class RuntimeAssets {
public:
    template <class T, class... A> static T& Make(A&&... args) {
        std::erase_if(Held(), [](const auto& a) { return a->WasDestroyed(); });
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        T& result = *made;
        Held().push_back(std::move(made));
        return result;
    }
    static int Count() {
        std::erase_if(Held(), [](const auto& a) { return a->WasDestroyed(); });
        return static_cast<int>(Held().size());
    }

private:
    static std::vector<std::shared_ptr<Asset>>& Held() {
        static std::vector<std::shared_ptr<Asset>> held;
        return held;
    }
};

} // namespace Engine
