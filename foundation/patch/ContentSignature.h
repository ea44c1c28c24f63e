#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {

// Ed25519 signatures over downloaded content (patch lists, head code): the publisher signs with its private
// key, the package carries the public key as 64 hexadecimal digits, the client checks before it trusts the
// bytes. A signature is the file's name with kSuffix, holding the 64 signature bytes.
class ContentSignature {
public:
    static constexpr std::string_view kSuffix = ".sig";
    static constexpr std::size_t kSignatureBytes = 64;

    // The public key of a PEM key file (private or public) as 64 hexadecimal digits; throws
    // std::runtime_error for a file that holds no Ed25519 key.
    static std::string PublicKeyHex(const std::filesystem::path& pemFile);
    // The signature of `bytes` under the PEM private key file; throws std::runtime_error.
    static std::vector<std::uint8_t> Sign(const std::filesystem::path& privatePem,
                                          std::span<const std::uint8_t> bytes);
    // Whether `signature` signs `bytes` under the key given as 64 hexadecimal digits; false for a key or
    // signature of the wrong form.
    static bool Verify(std::string_view publicKeyHex, std::span<const std::uint8_t> bytes,
                       std::span<const std::uint8_t> signature);
};

} // namespace Quern
