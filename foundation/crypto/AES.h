#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

// Text encryption into a self-contained package: a random 16-byte IV followed by the AES-CBC cipher text
// of the UTF-8 text with PKCS#7 padding, optionally as padded standard Base64. The key length (16, 24 or
// 32 bytes) selects AES-128, -192 or -256.
//
// Errors reach the caller as exceptions: std::invalid_argument for a bad key length, Base64 text or
// package length, std::runtime_error for a wrong key or damaged data (bad padding).
class AES {
public:
    static std::vector<uint8_t> AESEncryptStringToBytes(std::string_view plainText,
                                                        std::span<const uint8_t> Key);
    static std::string AESEncryptStringToBase64(std::string_view plainText, std::span<const uint8_t> Key);
    // A leading UTF-8, UTF-16 or UTF-32 byte-order mark selects that encoding and is dropped.
    static std::string AESDecryptStringFromBytes(std::span<const uint8_t> cipherTextCombined,
                                                 std::span<const uint8_t> Key);
    // White space between the Base64 characters is allowed.
    static std::string AESDecryptStringFromBase64(std::string_view cipherTextCombined,
                                                  std::span<const uint8_t> Key);

    static std::string ToBase64(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> FromBase64(std::string_view text);
};

} // namespace BrixFramework
