/*
 * Stores format support as a set of exceptions, and puts every public flag, limit and name back to
 * the value its declaration starts with.
 */
#include "engine/render/SystemInfo.h"

namespace Engine {

void SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported) {
    if (supported) {
        unsupported.erase(format);
    } else {
        unsupported.insert(format);
    }
}

void SystemInfo::Reset() {
    unsupported.clear();
    supportsImageEffects = true;
    supportsShadows = true;
    supportsRenderTextures = true;
    supportsComputeShaders = false;
    graphicsShaderLevel = 50;
    graphicsMemorySize = 2048;
    maxTextureSize = 16384;
    graphicsDeviceName = "Headless";
}

} // namespace Engine
