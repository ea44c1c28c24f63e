#pragma once

namespace Engine {
class Texture2D;
}

// Resizes a readable texture in place, the target rows split over worker threads. Every call has its own
// buffers, so resizes may run at the same time on different textures.
class TextureScale {
public:
    // Target rows [start, end).
    struct ThreadData {
        int start;
        int end;
    };

    // Throws std::invalid_argument for a texture that is not readable or a target size below 1.
    static void Point(Engine::Texture2D& texture, int newWidth, int newHeight);
    static void Bilinear(Engine::Texture2D& texture, int newWidth, int newHeight);

private:
    static void ThreadedScale(Engine::Texture2D& texture, int newWidth, int newHeight, bool useBilinear);
};
