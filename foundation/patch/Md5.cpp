/*
 * Computes MD5 digests with OpenSSL and formats bytes as lowercase hexadecimal. The constructor
 * starts a digest, Update feeds it in call order and HexDigest finishes it, so one object serves
 * one digest; Of runs that sequence for a single buffer. A failing OpenSSL call is thrown as
 * std::runtime_error.
 */
#include "foundation/patch/Md5.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace Quern {

struct Md5::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Md5::Md5() : context(std::make_unique<Context>()) {
    if (!context->ctx || EVP_DigestInit_ex(context->ctx.get(), EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("MD5 failed");
    }
}

// Stands after the definition of Context, which must be complete to be deleted.
Md5::~Md5() = default;

void Md5::Update(std::span<const std::uint8_t> bytes) {
    // Empty input leaves the digest unchanged, so it is skipped.
    if (!bytes.empty() && EVP_DigestUpdate(context->ctx.get(), bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("MD5 failed");
    }
}

void Md5::Update(std::string_view bytes) {
    Update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string Md5::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context->ctx.get(), digest, &length) != 1) {
        throw std::runtime_error("MD5 failed");
    }
    return Hex(std::span<const std::uint8_t>(digest, length));
}

std::string Md5::Of(std::span<const std::uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.HexDigest();
}

std::string Md5::Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // High half first: 0x3F gives '3', then 'f'.
        text += hex[b >> 4];
        text += hex[b & 0xF];
    }
    return text;
}

} // namespace Quern
