#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Quern {

// An MD5 digest fed piece by piece, written as 32 lower-case hexadecimal digits.
class Md5 {
public:
    // Throws std::runtime_error when the digest cannot be set up.
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view bytes);
    // The digest of everything fed so far; ends the feeding.
    std::string HexDigest();

    static std::string Of(std::span<const std::uint8_t> bytes);
    // Lower-case hexadecimal digits, two per byte.
    static std::string Hex(std::span<const std::uint8_t> bytes);

private:
    struct Context;
    std::unique_ptr<Context> context;
};

} // namespace Quern
