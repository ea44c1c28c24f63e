/*
 * Maps a post-processing shader name and pass number to a fragment file and its defines. Each
 * shader has a constant array whose positions are the pass numbers, kShaders ties the arrays to
 * names, and Find looks up both.
 */
#include "engine/render/shaders/BuiltinPasses.h"

#include <span>

namespace Engine {

namespace {

using Pass = BuiltinPasses::Pass;

constexpr Pass kRadialBlur[] = {{"RadialBlur.frag", {}}};
// Both passes share one file; the define tells them apart. Reordering an array in this group
// renumbers its passes for callers.
constexpr Pass kTiltShiftBlur[] = {{"TiltShiftBlur.frag", {}}, {"TiltShiftBlur.frag", {"IRIS"}}};
// Pass 0 is the prefilter and pass 4 the vertical blur, so a pass added anywhere but at the end
// shifts those after it.
constexpr Pass kBloom[] = {{"Bloom.frag", {"PREFILTER"}},
                           {"Bloom.frag", {"DOWNSAMPLE"}},
                           {"Bloom.frag", {"UPSAMPLE"}},
                           {"Bloom.frag", {"BLUR_X"}},
                           {"Bloom.frag", {"BLUR_Y"}}};
constexpr Pass kLutBlend[] = {{"LutBlend.frag", {}}};
constexpr Pass kUber[] = {{"UberShader.frag", {}}};
// Passes in the depth-of-field component's order; the bokeh kernels small to very large.
constexpr Pass kDepthOfField[] = {{"DepthOfField.frag", {"COC"}},
                                  {"DepthOfField.frag", {"PREFILTER"}},
                                  {"DepthOfField.frag", {"BOKEH", "KERNEL_RINGS 1"}},
                                  {"DepthOfField.frag", {"BOKEH", "KERNEL_RINGS 2"}},
                                  {"DepthOfField.frag", {"BOKEH", "KERNEL_RINGS 3"}},
                                  {"DepthOfField.frag", {"BOKEH", "KERNEL_RINGS 4"}},
                                  {"DepthOfField.frag", {"POSTFILTER"}},
                                  {"DepthOfField.frag", {"COMBINE"}},
                                  {"DepthOfField.frag", {"DEBUG"}}};

// Views one of the arrays above without copying it; the span carries the length that Find checks
// against.
struct ShaderPasses {
    std::string_view shader;
    std::span<const Pass> passes;
};
constexpr ShaderPasses kShaders[] = {
    {"Hidden/BrixShader/ImageEffect/RadialBlur", kRadialBlur},
    {"Hidden/BrixShader/ImageEffect/TiltShiftBlur", kTiltShiftBlur},
    {"Hidden/BrixShader/ImageEffect/Bloom", kBloom},
    {"Hidden/BrixShader/ImageEffect/LutBlend", kLutBlend},
    {"Hidden/BrixShader/ImageEffect/UberShader", kUber},
    {"Hidden/BrixShader/ImageEffect/DepthOfField", kDepthOfField},
};

} // namespace

// The result points into constant data that lasts as long as the program, so callers may keep it
// and must not free it.
const BuiltinPasses::Pass* BuiltinPasses::Find(std::string_view shaderName, int pass) {
    for (const ShaderPasses& s : kShaders) {
        // A pass out of range is treated like an unknown shader: Bloom has five passes, so 2 gives
        // UPSAMPLE, while 5 and -1 both end in null.
        if (s.shader == shaderName && pass >= 0 && static_cast<size_t>(pass) < s.passes.size()) {
            return &s.passes[static_cast<size_t>(pass)];
        }
    }
    return nullptr;
}

} // namespace Engine
