#pragma once

#include "sdk/account/KeyStore.h"

#include <filesystem>
#include <optional>

namespace RillSDK {

// A key generated per install and kept in a file that only its owner may read or write. A file that
// others may read, or of the wrong size, is replaced by a new key.
class FileKeyStore : public KeyStore {
public:
    explicit FileKeyStore(std::filesystem::path file) : file(std::move(file)) {}
    Key GetKey() override;

private:
    std::optional<Key> Read() const;
    Key Create() const;

    std::filesystem::path file;
    std::optional<Key> cached;
};

} // namespace RillSDK
