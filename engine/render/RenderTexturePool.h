#pragma once

#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// The temporary render textures: handed out by size and format, reused once released, and accounted so
// that a double release, a release of a texture the pool never gave out, and a temporary still held at
// the end of the frame that took it are reported (in the log and in Report()).
class RenderTexturePool {
public:
    struct Report {
        int doubleReleases = 0;
        int foreignReleases = 0;
        // Frames that ended with temporaries taken in them still held, and the names of the last ones.
        int leakFrames = 0;
        std::vector<std::string> leaked;
    };

    // Null (and an error in the log) for a size the device cannot create.
    static RenderTexture* Get(int w, int h, int depthBits, RenderTextureFormat format,
                              RenderTextureReadWrite readWrite, int antiAliasing);
    static void Release(RenderTexture* rt);

    // Temporaries handed out and not yet released.
    static int Outstanding();
    // Textures the pool keeps, in use or free.
    static int PooledCount() { return static_cast<int>(entries.size()); }
    static const Report& GetReport();

    // The end-of-frame check; free textures unused for some frames are destroyed.
    static void EndFrame();
    // Forgets every temporary and the report.
    static void Reset();

private:
    struct Entry {
        std::shared_ptr<RenderTexture> rt;
        bool inUse = false;
        int takenFrame = 0;
        int releasedFrame = 0;
    };

    static inline std::vector<Entry> entries;
    static inline int nextTempId = 1;
};

} // namespace Engine
