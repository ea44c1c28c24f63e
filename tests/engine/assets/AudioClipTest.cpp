/*
 * The tests build WAV files in memory and hand their bytes to `AudioClip::Decode`, with no files
 * on disk. A one-second clip must arrive fully decoded in `Data`, while an eleven-second one must
 * leave `Data` empty and be read through the stream that `OpenStream` returns. Refused input must
 * give a false result and put the reason in `error`, for short and long files alike.
 */
#include "engine/assets/AudioClip.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A 16-bit mono WAV file of `frames` frames, each holding `value`.
std::vector<std::uint8_t> Wav(std::uint32_t frames, std::int16_t value) {
    // The header takes 44 bytes and two bytes per frame follow, so 8000 frames make 16044 bytes.
    // The truncation case below counts on that 44.
    std::vector<std::uint8_t> bytes;
    // Writes the lowest `size` bytes of `v`, least significant first, as WAV requires: `put(8000,
    // 4)` gives 40 1f 00 00.
    auto put = [&bytes](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
        }
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    put(36 + 2 * frames, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(2 * frames, 4);
    for (std::uint32_t f = 0; f < frames; ++f) {
        put(static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

TEST(AudioClipTest, DecodesSamplesAndRefusesDamagedOrTruncatedFilesWithTheReason) {
    std::string error;
    auto clip = Engine::AudioClip::Decode(Wav(8000, 16384), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 8000);
    EXPECT_FALSE(clip->IsStreamed());
    ASSERT_EQ(clip->Data().size(), 8000u);
    // A 16-bit sample is scaled by 32768, so 16384 becomes 0.5.
    EXPECT_FLOAT_EQ(clip->Data()[7999], 0.5f);

    auto whole = Wav(8000, 1);
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {std::vector<std::uint8_t>(whole.begin(), whole.begin() + 44 + 4000),
         "truncated: its data holds 4000 of the 16000 bytes it declares"},
        {std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30),
         "Error in WAV file. No 'data' chunk marker."},
        {{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}, "Format not recognised."},
    };
    for (const auto& c : cases) {
        // Clearing the text keeps a reason left by the previous case from satisfying this one.
        error.clear();
        EXPECT_FALSE(Engine::AudioClip::Decode(c.bytes, &error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(AudioClipTest, LongFilesStreamFromTheirBytes) {
    std::string error;
    auto clip = Engine::AudioClip::Decode(Wav(8000 * 11, 8192), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_TRUE(clip->Data().empty());
    auto stream = clip->OpenStream();
    // Two frames remain before the end, so a request for four yields 2 and the next one yields 0.
    // `tail[1]` is the last real sample, 8192 / 32768 = 0.25.
    stream->Seek(8000 * 11 - 2);
    std::vector<float> tail(4);
    EXPECT_EQ(stream->Read(tail), 2);
    EXPECT_FLOAT_EQ(tail[1], 0.25f);
    EXPECT_EQ(stream->Read(tail), 0);

    auto cut = Wav(8000 * 11, 1);
    cut.resize(cut.size() - 1000);
    EXPECT_FALSE(Engine::AudioClip::Decode(cut, &error));
    EXPECT_EQ(error.rfind("truncated: ", 0), 0u) << error;
}

} // namespace
