#pragma once

#include "sdk/account/KeyStore.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace RillSDK {

// A key generated per install and kept in a file that only its owner may read or write. A file that
// others may read, or of the wrong size, is replaced by a new key. A file that is there but cannot be read
// is reported once and gives no key.
class FileKeyStore : public KeyStore {
public:
    explicit FileKeyStore(std::filesystem::path file) : file(std::move(file)) {}
    std::optional<Key> GetKey() override;

private:
    enum class State { Unread, Ready, Unreadable };
    // The stored key; none when there is none or it is to be replaced (state stays Unread) or when it
    // cannot be read (state becomes Unreadable).
    std::optional<Key> Read();
    Key Create() const;

    std::filesystem::path file;
    State state = State::Unread;
    Key key{};
};

} // namespace RillSDK
