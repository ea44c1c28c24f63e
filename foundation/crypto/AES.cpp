/*
 * Encrypts text into IV-plus-cipher packages and turns them back into text, with Base64 as an
 * optional outer layer. Both directions meet in Crypt, which runs the OpenSSL cipher that
 * CipherFor picks from the key length. Encryption writes a fresh IV into the first block of the
 * output and the cipher text behind it; decryption splits the package at the same place and passes
 * the plain bytes to DecodeText. The Base64 variants only wrap the byte variants.
 */
#include "foundation/crypto/AES.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace BrixFramework {

namespace {

// The AES block length, the same for all three key sizes, and also the length of the CBC IV.
constexpr size_t BlockSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherFor(std::span<const uint8_t> key) {
    switch (key.size()) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    }
}

// Runs one whole CBC pass with PKCS#7 padding into `out`, which holds at least in.size() + 16 bytes.
size_t Crypt(bool encrypt, std::span<const uint8_t> key, const uint8_t* iv, std::span<const uint8_t> in,
             uint8_t* out) {
    const EVP_CIPHER* cipher = CipherFor(key);
    // The owning pointer frees the context on the throwing paths too.
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv, encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher set-up failed");
    }
    int written = 0;
    int last = 0;
    // Update holds back bytes it cannot finish yet: an incomplete block when encrypting, the last
    // block when decrypting, since that may contain padding. Encrypting 20 bytes writes 16 here
    // and 16 in the final call, 32 in total.
    if (EVP_CipherUpdate(ctx.get(), out, &written, in.data(), static_cast<int>(in.size())) != 1) {
        throw std::runtime_error("cipher update failed");
    }
    // The final call must write right behind the bytes already produced. When decrypting it also
    // checks and strips the padding, and it fails if there was no cipher text at all.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        throw std::runtime_error("Padding is invalid and cannot be removed.");
    }
    return static_cast<size_t>(written + last);
}

// Surrogates and values above U+10FFFF become the replacement character U+FFFD, so the output
// stays valid UTF-8. For example, U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string FromUtf16(std::span<const uint8_t> b, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? (b[i] << 8 | b[i + 1]) : (b[i + 1] << 8 | b[i]);
    };
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        uint32_t u = unit(i);
        // A high surrogate is combined only if a whole further unit follows. Without the bound,
        // unit(i + 2) would read past the end.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                // The extra step of 2 then skips the low half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner also lands here and becomes U+FFFD; the unit after it is
        // decoded on its own.
        AppendUtf8(out, u);
    }
    if (b.size() % 2 != 0) {
        AppendUtf8(out, 0xFFFD);
    }
    return out;
}

std::string FromUtf32(std::span<const uint8_t> b, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i + 3 < b.size(); i += 4) {
        // The top byte is widened before the shift because it is promoted to a signed int
        // otherwise, and a value of 0x80 or more would reach the sign bit.
        uint32_t cp = bigEndian ? (uint32_t(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3])
                                : (uint32_t(b[i + 3]) << 24 | b[i + 2] << 16 | b[i + 1] << 8 | b[i]);
        AppendUtf8(out, cp);
    }
    // One to three left-over bytes yield a single replacement character.
    if (b.size() % 4 != 0) {
        AppendUtf8(out, 0xFFFD);
    }
    return out;
}

// The decrypted bytes as text; a byte-order mark chooses the encoding.
std::string DecodeText(std::span<const uint8_t> b) {
    auto starts = [&](std::initializer_list<uint8_t> mark) {
        return b.size() >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        return std::string(b.begin() + 3, b.end());
    }
    // This test must precede the UTF-16 one: the little-endian UTF-32 mark begins with FF FE, so
    // the shorter test would match it as well.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) {
        return FromUtf32(b.subspan(4), false);
    }
    if (starts({0x00, 0x00, 0xFE, 0xFF})) {
        return FromUtf32(b.subspan(4), true);
    }
    if (starts({0xFF, 0xFE})) {
        return FromUtf16(b.subspan(2), false);
    }
    if (starts({0xFE, 0xFF})) {
        return FromUtf16(b.subspan(2), true);
    }
    // Without a mark the bytes are passed on unchanged as UTF-8.
    return std::string(b.begin(), b.end());
}

} // namespace

std::vector<uint8_t> AES::AESEncryptStringToBytes(std::string_view plainText, std::span<const uint8_t> Key) {
    // Called for its exception alone, so a bad key length is reported before any other work.
    CipherFor(Key);
    // Room for the IV, the text and up to one block of padding. A text of 20 bytes reserves 52 and
    // is cut to 16 + 32 = 48 below.
    std::vector<uint8_t> out(BlockSize + plainText.size() + BlockSize);
    if (RAND_bytes(out.data(), static_cast<int>(BlockSize)) != 1) {
        throw std::runtime_error("no random initialisation vector");
    }
    std::span<const uint8_t> in(reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size());
    // Crypt finishes before resize runs, so the pointers into the buffer are still valid while it
    // writes.
    out.resize(BlockSize + Crypt(true, Key, out.data(), in, out.data() + BlockSize));
    return out;
}

std::string AES::AESEncryptStringToBase64(std::string_view plainText, std::span<const uint8_t> Key) {
    return ToBase64(AESEncryptStringToBytes(plainText, Key));
}

std::string AES::AESDecryptStringFromBytes(std::span<const uint8_t> cipherTextCombined,
                                           std::span<const uint8_t> Key) {
    CipherFor(Key);
    if (cipherTextCombined.size() < BlockSize) {
        throw std::invalid_argument("the package is shorter than one block");
    }
    std::span<const uint8_t> cipher = cipherTextCombined.subspan(BlockSize);
    // CBC output with padding is always a whole number of blocks, so any other length means a cut
    // or altered package.
    if (cipher.size() % BlockSize != 0) {
        throw std::invalid_argument("The input data is not a complete block.");
    }
    std::vector<uint8_t> plain(cipher.size() + BlockSize);
    plain.resize(Crypt(false, Key, cipherTextCombined.data(), cipher, plain.data()));
    return DecodeText(plain);
}

std::string AES::AESDecryptStringFromBase64(std::string_view cipherTextCombined,
                                            std::span<const uint8_t> Key) {
    return AESDecryptStringFromBytes(FromBase64(cipherTextCombined), Key);
}

std::string AES::ToBase64(std::span<const uint8_t> bytes) {
    // Four characters for every started group of three bytes: 5 bytes give 8. EVP_EncodeBlock adds
    // a terminating zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::vector<uint8_t> AES::FromBase64(std::string_view text) {
    std::string packed;
    packed.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!alphabet) {
            throw std::invalid_argument("The input is not a valid Base-64 string.");
        }
        packed += c;
    }
    // Empty text, or text of white space alone, decodes to no bytes.
    if (packed.empty()) {
        return {};
    }
    size_t lastData = packed.find_last_not_of('=');
    size_t pad = lastData == std::string::npos ? packed.size() : packed.size() - lastData - 1;
    // Padding may stand only at the end and be at most two characters long: "TWE=" has a pad of 1
    // and passes, while "T=E=" is refused because its first '=' lies before the pad.
    if (packed.size() % 4 != 0 || pad > 2 || packed.find('=') < packed.size() - pad) {
        throw std::invalid_argument("The input is not a valid Base-64 string.");
    }
    std::vector<uint8_t> out(packed.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(packed.data()),
                            static_cast<int>(packed.size()));
    if (n < 0) {
        throw std::invalid_argument("The input is not a valid Base-64 string.");
    }
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off: "TWE=" reports 3 and
    // keeps 2.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

} // namespace BrixFramework
