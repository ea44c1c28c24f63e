/*
 * Turns bytes into hexadecimal text for URLs and for the MD5 sign, both through AppendHex, which
 * writes the high half of the byte first. The caller passes the digit alphabet, which sets the
 * letter case.
 */
#include "sdk/channel/StringTool.h"

#include <array>
#include <openssl/evp.h>
#include <string_view>

namespace {

void AppendHex(std::string& out, unsigned char byte, std::string_view digits) {
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
}

} // namespace

std::string StringTool::UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        out += '%';
        // The cast keeps the digit index between 0 and 15 where char is signed. "a/" becomes
        // "%61%2f".
        AppendHex(out, static_cast<unsigned char>(c), "0123456789abcdef");
    }
    return out;
}

std::string StringTool::MD5StringByString(std::string_view text) {
    // One '?' per non-ASCII character: lead bytes map to it, continuation bytes are dropped.
    std::string ascii;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ascii += c;
        else if (byte >= 0xc0)
            ascii += '?';
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(ascii.data(), ascii.size(), digest.data(), &size, EVP_md5(), nullptr);
    std::string out;
    // MD5 fills 16 bytes of the larger buffer, and size limits the loop to those.
    for (unsigned int i = 0; i < size; ++i)
        AppendHex(out, digest[i], "0123456789ABCDEF");
    return out;
}
