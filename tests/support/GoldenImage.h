#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/render/FrameCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

// Golden images: the screen compared with a small PNG kept under tests/, per channel within a tolerance, with
// a few pixels allowed beyond it (rasterisers differ at edges between machines). SALTMARCH_UPDATE_GOLDEN=1
// writes the screen as the new golden instead (tools/update-golden.sh). On a mismatch the screen is written
// to golden-actual/ beside the test binary, and the failure says where.
class GoldenImage {
public:
    struct Tolerance {
        // Largest difference of a channel, in 0..255 steps.
        int channel = 4;
        // Pixels allowed a larger difference.
        int outliers = 8;
    };

    // `relative`: the golden's path below tests/ ("engine/render/fixtures/golden/cubes.png").
    static ::testing::AssertionResult ScreenMatches(const std::string& relative, Tolerance tolerance) {
        const std::filesystem::path golden = std::filesystem::path(SALTMARCH_TEST_DIR) / relative;
        const char* update = std::getenv("SALTMARCH_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            if (!Engine::FrameCapture::WriteScreen(golden)) {
                return ::testing::AssertionFailure() << "cannot write the golden " << golden;
            }
            return ::testing::AssertionSuccess() << "golden written: " << golden;
        }
        const std::filesystem::path actual = ActualFolder() / golden.filename();
        std::filesystem::create_directories(actual.parent_path());
        if (!Engine::FrameCapture::WriteScreen(actual)) {
            return ::testing::AssertionFailure() << "the screen cannot be read back";
        }
        Engine::Texture2D expected(1, 1), seen(1, 1);
        if (!Decode(golden, expected)) {
            return ::testing::AssertionFailure() << "no golden " << golden << " (actual frame: " << actual
                                                 << "; tools/update-golden.sh makes the goldens)";
        }
        if (!Decode(actual, seen) || seen.Width() != expected.Width() || seen.Height() != expected.Height()) {
            return ::testing::AssertionFailure() << "the frame " << actual << " is not the golden's size";
        }
        int beyond = 0, worst = 0;
        for (int y = 0; y < seen.Height(); ++y) {
            for (int x = 0; x < seen.Width(); ++x) {
                const Engine::Color a = seen.GetPixel(x, y), b = expected.GetPixel(x, y);
                const float channels[3][2] = {{a.r, b.r}, {a.g, b.g}, {a.b, b.b}};
                int most = 0;
                for (const auto& c : channels) {
                    most = std::max(most, static_cast<int>(std::lround(std::abs(c[0] - c[1]) * 255)));
                }
                worst = std::max(worst, most);
                beyond += most > tolerance.channel ? 1 : 0;
            }
        }
        if (beyond > tolerance.outliers) {
            return ::testing::AssertionFailure()
                   << beyond << " pixels differ from " << golden << " by more than " << tolerance.channel
                   << " per channel (at most " << tolerance.outliers << " may; largest difference " << worst
                   << "); actual frame: " << actual;
        }
        std::filesystem::remove(actual);
        return ::testing::AssertionSuccess();
    }

private:
    static std::filesystem::path ActualFolder() {
        std::error_code ec;
        const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
        return (ec ? std::filesystem::current_path() : binary.parent_path()) / "golden-actual";
    }
    static bool Decode(const std::filesystem::path& file, Engine::Texture2D& into) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return !bytes.empty() && into.LoadImage(bytes);
    }
};
