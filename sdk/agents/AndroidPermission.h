#pragma once

#include <string_view>

namespace RillSDK {

// A permission known to the bridge by its Android name; requests through it skip the permissions that
// Android grants without asking.
class AndroidPermission {
public:
    constexpr explicit AndroidPermission(std::string_view name) : name(name) {}
    constexpr std::string_view Name() const { return name; }

private:
    std::string_view name;
};

} // namespace RillSDK
