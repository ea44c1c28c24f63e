/*
 * Holds the device's capabilities as static state that callers read and write directly, with a
 * reset callback registered at startup to bring the defaults back.
 */
#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/render/RenderTexture.h"

#include <set>
#include <string>

namespace Engine {

// What the graphics device supports. Headless, every flag is state a test or a platform profile sets.
class SystemInfo {
public:
    static bool SupportsRenderTextureFormat(RenderTextureFormat format) {
        return !unsupported.contains(format);
    }
    static void SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported);

    // These initial values are repeated in Reset, so a default must be changed in both places.
    static inline bool supportsImageEffects = true;
    static inline bool supportsShadows = true;
    static inline bool supportsRenderTextures = true;
    static inline bool supportsComputeShaders = false;
    static inline int graphicsShaderLevel = 50;
    static inline int graphicsMemorySize = 2048;
    static inline int maxTextureSize = 16384;
    static inline std::string graphicsDeviceName = "Headless";

    static void Reset();

private:
    // A format that is absent here counts as supported.
    static inline std::set<RenderTextureFormat> unsupported;
};

inline const bool systemInfoResetRegistered =
    ResetRegistry::Add("Engine::SystemInfo", [] { SystemInfo::Reset(); });

} // namespace Engine
