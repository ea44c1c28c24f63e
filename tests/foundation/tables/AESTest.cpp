/*
 * Checks AES in CBC mode on packages made of a 16-byte vector followed by the encrypted blocks, as
 * raw bytes or as Base64. Round trips show that the two directions agree with each other, while
 * fixtures and the openssl command show that they agree with an independent implementation. The
 * remaining tests fix how decrypted bytes become text and which exception each kind of bad input
 * raises.
 */
#include "foundation/crypto/AES.h"

#include "foundation/AtomicFile.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using BrixFramework::AES;

namespace {

// Reads two digits per byte; the i + 1 bound drops an odd last digit, and std::stoi throws if a
// pair doesn't start with a hex digit.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::string Fixture(const std::string& name) {
    return Quern::AtomicFile::Read(std::string(SALTMARCH_TEST_DIR) + "/foundation/tables/fixtures/" + name);
}

const std::vector<uint8_t> Key128 = Hex("000102030405060708090a0b0c0d0e0f");
const std::vector<uint8_t> Key256 = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

TEST(AESTest, RoundTripsWithAFreshVectorEachTime) {
    // The key length selects the variant: 16, 24 or 32 bytes for AES-128, AES-192 or AES-256.
    const std::vector<uint8_t> Key192(24, 7);
    for (const auto* key : {&Key128, &Key192, &Key256}) {
        std::string text = "潮汐 and tide\n";
        auto a = AES::AESEncryptStringToBytes(text, *key);
        auto b = AES::AESEncryptStringToBytes(text, *key);
        // Equal text under an equal key must still differ, because a repeated vector would reveal
        // that two packages hold the same text.
        EXPECT_NE(a, b);
        EXPECT_EQ(AES::AESDecryptStringFromBytes(a, *key), text);
        EXPECT_EQ(AES::AESDecryptStringFromBytes(b, *key), text);
        EXPECT_EQ(AES::AESDecryptStringFromBase64(AES::AESEncryptStringToBase64(text, *key), *key), text);
    }
}

TEST(AESTest, PackageSizeIsVectorPlusPaddedBlocks) {
    // Padding is never empty. No text gives 16 + 16 = 32 bytes, 15 characters also fit in one
    // block, and 16 characters need a whole extra block: 16 + 32 = 48.
    EXPECT_EQ(AES::AESEncryptStringToBytes("", Key128).size(), 32u);
    EXPECT_EQ(AES::AESEncryptStringToBytes("0123456789abcdef", Key128).size(), 48u);
    EXPECT_EQ(AES::AESEncryptStringToBytes("0123456789abcde", Key128).size(), 32u);
    EXPECT_EQ(AES::AESDecryptStringFromBytes(AES::AESEncryptStringToBytes("", Key128), Key128), "");
}

TEST(AESTest, DecryptsPackagesMadeByTheOpensslCommand) {
    // Made with: openssl enc -aes-128-cbc -K <Key128> -iv f0e0d0c0b0a090807060504030201000, the vector in
    // front, Base64 on one line; the AES-256 one wrapped at 76 columns.
    std::string plain = Fixture("aes_plain.txt");
    EXPECT_EQ(AES::AESDecryptStringFromBase64(Fixture("aes128_cbc.b64"), Key128), plain);
    EXPECT_EQ(AES::AESDecryptStringFromBase64(Fixture("aes256_cbc_wrapped.b64"), Key256), plain);
}

TEST(AESTest, OpensslCommandDecryptsOurPackages) {
    TempFolder temp;
    std::string text = "from the client ✓";
    auto package = AES::AESEncryptStringToBytes(text, Key128);
    // The command takes the vector as an argument, so it is split off and only the encrypted
    // blocks go into the file.
    std::string iv(package.begin(), package.begin() + 16);
    temp.Write("c.bin", std::string(package.begin() + 16, package.end()));
    std::string ivHex;
    // The unsigned type matters: a negative char would be widened to something like ffffffe2, and
    // buf has room for just two digits and the terminator.
    for (unsigned char c : iv) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        ivHex += buf;
    }
    // The -K digits must stay the same as those of Key128. Error output is dropped, so a failing
    // command shows up as a text mismatch below.
    std::string command = "openssl enc -d -aes-128-cbc -K 000102030405060708090a0b0c0d0e0f -iv " + ivHex +
                          " -in " + (temp.path / "c.bin").string() + " 2>/dev/null";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe.get())) {
        out.append(buf, n);
    }
    EXPECT_EQ(out, text);
}

TEST(AESTest, ByteOrderMarksChooseTheEncoding) {
    // Encrypt raw bytes by passing them as the text.
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFok", "ok"},
        {std::string("\xFF\xFEo\0k\0", 6), "ok"},
        {std::string("\xFE\xFF\0o\0k", 6), "ok"},
        {std::string("\xFF\xFE\0\0\x0E\xF6\x01\0", 8), "\xF0\x9F\x98\x8E"},
        {std::string("\xFF\xFE\x3D\xD8\x0E\xDE", 6), "\xF0\x9F\x98\x8E"},
    };
    for (const auto& c : cases) {
        auto package = AES::AESEncryptStringToBytes(c.bytes, Key128);
        EXPECT_EQ(AES::AESDecryptStringFromBytes(package, Key128), c.text);
    }
}

TEST(AESTest, BadInputFailsWithAnError) {
    auto package = AES::AESEncryptStringToBytes("some text", Key128);
    auto wrongKey = Key128;
    wrongKey[0] ^= 1;
    auto cut = package;
    // 24 bytes leave 8 after the vector, which is not a whole block.
    cut.resize(24);
    auto damaged = package;
    damaged.back() ^= 0x55;

    // 15 bytes can't even hold the vector, which is an argument error; 16 hold a vector but no
    // block, which is reported as a runtime error.
    EXPECT_THROW(AES::AESDecryptStringFromBytes(std::vector<uint8_t>(15), Key128), std::invalid_argument);
    EXPECT_THROW(AES::AESDecryptStringFromBytes(std::vector<uint8_t>(16), Key128), std::runtime_error);
    EXPECT_THROW(AES::AESDecryptStringFromBytes(cut, Key128), std::invalid_argument);
    EXPECT_THROW(AES::AESDecryptStringFromBytes(damaged, Key128), std::runtime_error);
    EXPECT_THROW(AES::AESDecryptStringFromBytes(package, std::vector<uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(AES::AESEncryptStringToBytes("x", std::vector<uint8_t>(20)), std::invalid_argument);
    // These cover a wrong length, a character outside the alphabet, misplaced or excess padding
    // and a trailing control character.
    for (const char* text : {"abc", "ab!d", "a===", "ab=c", "====", "Zm9v\x01"}) {
        EXPECT_THROW(AES::AESDecryptStringFromBase64(text, Key128), std::invalid_argument) << text;
    }
    // A wrong key shows as bad padding almost always; it must never give the text back.
    try {
        EXPECT_NE(AES::AESDecryptStringFromBytes(package, wrongKey), "some text");
    } catch (const std::runtime_error&) {
    }
}

TEST(AESTest, Base64MatchesTheStandardAlphabet) {
    // The first three bytes split into the 6-bit values 62, 63, 60 and 0, which gives "+/8A" and
    // so covers both symbols of the alphabet. The last two bytes need one "=".
    std::vector<uint8_t> bytes = {0xfb, 0xff, 0x00, 'f', 'o'};
    EXPECT_EQ(AES::ToBase64(bytes), "+/8AZm8=");
    // Blanks and line breaks are skipped at the ends and between groups, as wrapped text requires.
    EXPECT_EQ(AES::FromBase64(" +/8A\r\nZm8= "), bytes);
    EXPECT_EQ(AES::FromBase64("Zg=="), (std::vector<uint8_t>{'f'}));
    EXPECT_TRUE(AES::FromBase64("").empty());
}

} // namespace
