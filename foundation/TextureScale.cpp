/*
 * Resamples a texture by copying its pixels out, computing the new pixels into a second buffer and
 * only then resizing the texture and storing them. Point and Bilinear differ in the flag they pass
 * to ThreadedScale, which checks the arguments, derives the source step per target pixel and hands
 * row ranges to a ScaleJob. The ranges do not overlap, so the workers write without a lock. They
 * must all be joined before the new pixels go back to the texture.
 */
#include "foundation/TextureScale.h"

#include "engine/assets/Texture2D.h"
#include "engine/platform/Application.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

Engine::Color LerpUnclamped(const Engine::Color& c1, const Engine::Color& c2, float v) {
    return {c1.r + (c2.r - c1.r) * v, c1.g + (c2.g - c1.g) * v, c1.b + (c2.b - c1.b) * v,
            c1.a + (c2.a - c1.a) * v};
}

// One resize: workers read `source` and write disjoint rows of `target`.
struct ScaleJob {
    std::span<const Engine::Color> source;
    int w;
    int h;
    std::span<Engine::Color> target;
    int w2;
    float ratioX;
    float ratioY;

    // Clamping lets callers ask for one column or row past the edge. It needs at least one source
    // pixel, since std::clamp is undefined when its upper bound is below the lower one. The cast
    // to size_t comes before the multiplication so that the index of a large image does not
    // overflow int.
    const Engine::Color& At(int x, int y) const {
        return source[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    }

    void PointRows(TextureScale::ThreadData rows) const {
        for (int y = rows.start; y < rows.end; ++y) {
            // Truncation picks the source row: going from 4 rows to 2 gives a ratio of 2, so
            // target rows 0 and 1 read source rows 0 and 2.
            const int sy = static_cast<int>(ratioY * static_cast<float>(y));
            for (int x = 0; x < w2; ++x) {
                target[static_cast<size_t>(y) * w2 + x] =
                    At(static_cast<int>(ratioX * static_cast<float>(x)), sy);
            }
        }
    }

    void BilinearRows(TextureScale::ThreadData rows) const {
        for (int y = rows.start; y < rows.end; ++y) {
            const float fy = static_cast<float>(y) * ratioY;
            const int yFloor = static_cast<int>(std::floor(fy));
            const float yLerp = fy - static_cast<float>(yFloor);
            for (int x = 0; x < w2; ++x) {
                const float fx = static_cast<float>(x) * ratioX;
                const int xFloor = static_cast<int>(std::floor(fx));
                // The fraction is the weight of the right-hand neighbour. Scaling a width of 3 to
                // 6 gives a ratio of 1/3, so x = 4 maps to about 1.33 and blends columns 1 and 2
                // with weight 0.33 on column 2.
                const float xLerp = fx - static_cast<float>(xFloor);
                // Indices past the last row or column (a one-pixel-wide source) read the edge pixel.
                const Engine::Color bottom = LerpUnclamped(At(xFloor, yFloor), At(xFloor + 1, yFloor), xLerp);
                const Engine::Color top =
                    LerpUnclamped(At(xFloor, yFloor + 1), At(xFloor + 1, yFloor + 1), xLerp);
                target[static_cast<size_t>(y) * w2 + x] = LerpUnclamped(bottom, top, yLerp);
            }
        }
    }
};

// 1 / (newSize / (size - 1)); 0 for a one-pixel source, where that quotient has no value.
float BilinearRatio(int size, int newSize) {
    return size > 1 ? 1.0f / (static_cast<float>(newSize) / static_cast<float>(size - 1)) : 0.0f;
}

} // namespace

void TextureScale::Point(Engine::Texture2D& texture, int newWidth, int newHeight) {
    ThreadedScale(texture, newWidth, newHeight, false);
}

void TextureScale::Bilinear(Engine::Texture2D& texture, int newWidth, int newHeight) {
    ThreadedScale(texture, newWidth, newHeight, true);
}

void TextureScale::ThreadedScale(Engine::Texture2D& texture, int newWidth, int newHeight, bool useBilinear) {
    // Both checks come before any pixel work, so a refused call leaves the texture as it was.
    if (!texture.IsReadable()) {
        throw std::invalid_argument("texture is not readable");
    }
    if (newWidth < 1 || newHeight < 1) {
        throw std::invalid_argument("texture size must be at least 1x1");
    }
    const std::vector<Engine::Color> texColors = texture.GetPixels();
    std::vector<Engine::Color> newColors(static_cast<size_t>(newWidth) * newHeight);
    const int w = texture.Width();
    const int h = texture.Height();
    // The job holds views, not copies, so both vectors must outlive the workers.
    ScaleJob job{texColors, w, h, newColors, newWidth, 0, 0};
    if (useBilinear) {
        job.ratioX = BilinearRatio(w, newWidth);
        job.ratioY = BilinearRatio(h, newHeight);
    } else {
        job.ratioX = static_cast<float>(w) / static_cast<float>(newWidth);
        job.ratioY = static_cast<float>(h) / static_cast<float>(newHeight);
    }
    auto scale = [&job, useBilinear](ThreadData rows) {
        useBilinear ? job.BilinearRows(rows) : job.PointRows(rows);
    };

    if (!texColors.empty()) {
        // Capping the count at the number of rows keeps every slice at least one row high.
        const int workers = std::min(Engine::Application::ProcessorCount(), newHeight);
        if (workers < 2) {
            scale({0, newHeight});
        } else {
            // The division drops the remainder, and the calling thread takes it with the last
            // slice: 10 rows on 4 workers give slices of 2, so threads do 0-2, 2-4 and 4-6 and the
            // caller does 6-10.
            const int slice = newHeight / workers;
            std::vector<std::jthread> threads;
            for (int i = 0; i < workers - 1; ++i) {
                threads.emplace_back(scale, ThreadData{i * slice, (i + 1) * slice});
            }
            scale({slice * (workers - 1), newHeight});
        } // the workers are joined here
    }

    texture.Resize(newWidth, newHeight);
    texture.SetPixels(newColors);
    texture.Apply();
}
