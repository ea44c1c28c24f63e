/*
 * Turns an account token into text that can be stored, and turns stored text back into a token.
 * Protect fills one buffer from front to back and encodes it, while Open decodes and walks the
 * same layout, answering with a Kind when the stored text or the key is unusable. Both ask the key
 * store for the key on each call and keep nothing between calls. The layout constants serve both
 * directions, so changing one makes values stored earlier unreadable.
 */
#include "sdk/account/TokenProtector.h"

#include "foundation/crypto/AES.h"
#include "sdk/account/KeyStore.h"

#include <array>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <vector>

namespace RillSDK {

namespace {

constexpr std::array<std::uint8_t, 4> kMarker{'R', 'T', 'K', 1};
constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Throws instead of returning null, so Open can throw as well when no context can be allocated.
Cipher NewCipher() {
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        throw std::runtime_error("no cipher context");
    }
    return ctx;
}

} // namespace

std::string TokenProtector::Protect(std::string_view token) {
    const std::optional<KeyStore::Key> stored = KeyStore::Current().GetKey();
    if (!stored) {
        throw std::runtime_error("the account key cannot be read");
    }
    const KeyStore::Key& key = *stored;
    std::vector<std::uint8_t> out(kMarker.begin(), kMarker.end());
    // Sized once so that the pointers below stay valid. A 100-byte token takes 4 + 12 + 100 + 16 =
    // 132 bytes, which become 176 Base64 characters.
    out.resize(kMarker.size() + kNonce + token.size() + kTag);
    std::uint8_t* nonce = out.data() + kMarker.size();
    std::uint8_t* body = nonce + kNonce;
    // GCM needs a different nonce for each message under one key, so it is drawn anew even for the
    // same token.
    if (RAND_bytes(nonce, kNonce) != 1) {
        throw std::runtime_error("no random source for a nonce");
    }
    Cipher ctx = NewCipher();
    int len = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const std::uint8_t*>(token.data()),
                          static_cast<int>(token.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, body + token.size()) != 1) {
        throw std::runtime_error("token encryption failed");
    }
    return BrixFramework::AES::ToBase64(out);
}

TokenProtector::Opened TokenProtector::Open(std::string_view stored) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = BrixFramework::AES::FromBase64(stored);
    } catch (const std::exception&) {
        return {Kind::Plain, std::string(stored)};
    }
    if (bytes.size() < kMarker.size() || std::memcmp(bytes.data(), kMarker.data(), kMarker.size()) != 0) {
        return {Kind::Plain, std::string(stored)};
    }
    // The shortest valid value is 4 + 12 + 16 = 32 bytes, an empty token. Anything shorter would
    // make the unsigned subtraction for bodySize wrap round.
    if (bytes.size() < kMarker.size() + kNonce + kTag) {
        return {Kind::Tampered, std::nullopt};
    }
    // Read only after the marker check, so plain tokens still open when the key cannot be read.
    const std::optional<KeyStore::Key> current = KeyStore::Current().GetKey();
    if (!current) {
        return {Kind::Unavailable, std::nullopt};
    }
    const KeyStore::Key& key = *current;
    const std::uint8_t* nonce = bytes.data() + kMarker.size();
    const std::uint8_t* body = nonce + kNonce;
    const std::size_t bodySize = bytes.size() - kMarker.size() - kNonce - kTag;
    std::array<std::uint8_t, kTag> tag{};
    std::memcpy(tag.data(), body + bodySize, kTag);
    std::string token(bodySize, '\0');
    Cipher ctx = NewCipher();
    int len = 0;
    // The tag has to be set before the final call, which checks it. Until then the token buffer
    // holds unverified text, so it is returned only when the whole chain succeeds.
    const bool ok =
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<std::uint8_t*>(token.data()), &len, body,
                          static_cast<int>(bodySize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<std::uint8_t*>(token.data()) + len, &len) == 1;
    if (!ok) {
        return {Kind::Tampered, std::nullopt};
    }
    return {Kind::Protected, std::move(token)};
}

} // namespace RillSDK
