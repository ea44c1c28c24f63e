/*
 * Signs bytes with an Ed25519 private key and checks signatures against a public key given in
 * hexadecimal. ReadPem loads keys for PublicKeyHex and Sign, which report failure by throwing;
 * Verify reads no file and answers false instead. PublicKeyHex writes the same digit form that
 * Verify parses.
 */
#include "foundation/patch/ContentSignature.h"

#include "foundation/patch/Md5.h"

#include <array>
#include <cstdio>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdexcept>

namespace Quern {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Raw size of an Ed25519 public key, which takes 64 hexadecimal digits.
constexpr std::size_t kKeyBytes = 32;

// Without wantPrivate either kind of key file will do, since a private key also yields its public
// half.
Key ReadPem(const std::filesystem::path& pemFile, bool wantPrivate) {
    File file(std::fopen(pemFile.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open the key file " + pemFile.string());
    }
    EVP_PKEY* key = wantPrivate ? PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr) : nullptr;
    if (!wantPrivate) {
        key = PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr);
        if (key == nullptr) {
            // The first attempt has read through the file, so the second must start again from the
            // top.
            std::rewind(file.get());
            key = PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr);
        }
    }
    if (key == nullptr || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        // Freeing null is allowed, so one branch serves both a missing key and a key of another
        // type.
        EVP_PKEY_free(key);
        throw std::runtime_error("no Ed25519 key in " + pemFile.string());
    }
    return Key(key, &EVP_PKEY_free);
}

// Takes both letter cases and returns -1 for other characters; 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ContentSignature::PublicKeyHex(const std::filesystem::path& pemFile) {
    const Key key = ReadPem(pemFile, false);
    std::array<std::uint8_t, kKeyBytes> raw{};
    std::size_t size = raw.size();
    // `size` goes in as the buffer's capacity and comes back as the length written.
    if (EVP_PKEY_get_raw_public_key(key.get(), raw.data(), &size) != 1 || size != raw.size()) {
        throw std::runtime_error("cannot read the public key of " + pemFile.string());
    }
    // Only the hexadecimal formatting is borrowed from Md5; nothing is hashed.
    return Md5::Hex(raw);
}

std::vector<std::uint8_t> ContentSignature::Sign(const std::filesystem::path& privatePem,
                                                 std::span<const std::uint8_t> bytes) {
    const Key key = ReadPem(privatePem, true);
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::vector<std::uint8_t> signature(kSignatureBytes);
    std::size_t size = signature.size();
    // Ed25519 does its own hashing, so the digest type is null and the whole message goes in
    // through one call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature.data(), &size, bytes.data(), bytes.size()) != 1 ||
        size != kSignatureBytes) {
        throw std::runtime_error("signing failed with " + privatePem.string());
    }
    return signature;
}

bool ContentSignature::Verify(std::string_view publicKeyHex, std::span<const std::uint8_t> bytes,
                              std::span<const std::uint8_t> signature) {
    // Must come first, as the loop below reads 64 characters without checking the length.
    if (publicKeyHex.size() != 2 * kKeyBytes || signature.size() != kSignatureBytes) {
        return false;
    }
    std::array<std::uint8_t, kKeyBytes> raw{};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int high = HexDigit(publicKeyHex[2 * i]);
        const int low = HexDigit(publicKeyHex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // The digits "3f" give 3 * 16 + 15 = 63.
        raw[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()),
                  &EVP_PKEY_free);
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The order matters: a null key or context ends the chain before it is used. A mismatch and a
    // library error both come out as false.
    return key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), bytes.data(), bytes.size()) == 1;
}

} // namespace Quern
