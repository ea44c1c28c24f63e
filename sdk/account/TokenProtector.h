#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RillSDK {

// The protected form of a token at rest: Base64 of a marker, a 12-byte nonce, the AES-256-GCM cipher text
// and its 16-byte tag, under the key store's key.
class TokenProtector {
public:
    enum class Kind { Protected, Plain, Tampered, Unavailable };
    struct Opened {
        Kind kind;
        // The token for Protected and Plain (a legacy value taken as it is); none when Tampered or when
        // the key cannot be read (Unavailable).
        std::optional<std::string> token;
    };

    // Throws std::runtime_error when the key cannot be read.
    static std::string Protect(std::string_view token);
    // Text that does not carry the marker is a legacy plain token; text that carries it but does not
    // verify under the key is refused.
    static Opened Open(std::string_view stored);
};

} // namespace RillSDK
