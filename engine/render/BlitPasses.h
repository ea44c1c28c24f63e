#pragma once

#include <string_view>

namespace Engine {

class Material;
class RenderTexture;
class Texture;

// The blit passes computed on the texels, by pass name: "Copy", "CopyFlipY", and the two axes of the
// separable five-tap blur, "BlurX" and "BlurY". The blur reads the material's "_BlurWeight" (centre weight,
// then the weights of the near and the far pair) and "_BlurOffset" (the pairs' offsets in source texels, in
// the second and third components), sampling the source bilinearly with its edge clamped. The source is
// scaled to the destination's size.
class BlitPasses {
public:
    // Whether `pass` is one of them; the destination is written only then.
    static bool Run(std::string_view pass, const Texture& source, RenderTexture& destination,
                    const Material* material);
};

} // namespace Engine
