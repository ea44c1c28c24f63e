/*
 * Builds a whole WAV file in memory, a 44-byte header and then zero samples, and writes it in one
 * go, so tests get sounds of known length.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

// Writes 8 kHz mono 16-bit PCM of `seconds` of silence, making the folder when missing.
inline void WriteWav(const std::filesystem::path& path, float seconds) {
    constexpr std::uint32_t rate = 8000;
    // Half a second gives 4000 samples and 8000 data bytes; a fraction of a sample is cut off.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::vector<char> bytes;
    auto put = [&bytes](std::uint32_t v, int size) {
        // Low byte first, as RIFF wants, whatever the host's byte order.
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    bytes.resize(bytes.size() + dataBytes, 0);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
