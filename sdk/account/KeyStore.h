#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace RillSDK {

// Keeps the application's secret key for protecting tokens at rest.
class KeyStore {
public:
    using Key = std::array<std::uint8_t, 32>;

    virtual ~KeyStore() = default;
    // The key, made on first use; none when a key exists but cannot be read (what it protects is then
    // left as it is, never replaced under a new key).
    virtual std::optional<Key> GetKey() = 0;

    // The store in use: a FileKeyStore in the persistent data folder unless one was set.
    static KeyStore& Current();
    static void Set(std::unique_ptr<KeyStore> store);
};

} // namespace RillSDK
