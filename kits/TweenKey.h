#pragma once

#include "engine/core/Object.h"

#include <string_view>

namespace Kits {

// Picks tweens by id or by target.
struct TweenKey {
    TweenKey(std::string_view id) : id(id) {}
    TweenKey(const char* id) : id(id) {}
    TweenKey(const Engine::Object& target) : target(&target) {}

    std::string_view id;
    const Engine::Object* target = nullptr;
};

} // namespace Kits
