/*
 * Exposes Texture2D and its TextureFormat enum to scripts. The factories behind New all end in
 * MakeLinear, which checks size and format before RuntimeAssets makes the texture. Encoded images
 * cross as strings of raw bytes.
 */
#include "engine/assets/lua/Engine_Texture2DWrap.h"

#include "engine/assets/RuntimeAssets.h"
#include "engine/assets/Texture2D.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <string>

namespace Engine {

namespace {

Texture2D* MakeLinear(int width, int height, TextureFormat format, bool mipChain, bool linear) {
    constexpr int kMaxSide = Texture2D::kMaxSide;
    // Both sides come from a script and may be any int: 1 x 16384 passes, while 0 x 4 and 16385 x
    // 4 throw.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw LuaException("Texture2D: a size of " + std::to_string(width) + " x " + std::to_string(height) +
                           " is out of range (1 to " + std::to_string(kMaxSide) + ")");
    }
    // A script can pass an integer that matches no enumerator; an empty format name marks it as
    // unsupported.
    if (Texture2D::FormatName(format).empty()) {
        throw LuaException("Texture2D: unsupported format " + std::to_string(static_cast<int>(format)));
    }
    return &RuntimeAssets::Make<Texture2D>(width, height, format, mipChain, linear);
}
Texture2D* MakeWithFormat(int width, int height, TextureFormat format, bool mipChain) {
    return MakeLinear(width, height, format, mipChain, false);
}
Texture2D* Make(int width, int height) {
    return MakeLinear(width, height, TextureFormat::RGBA32, true, false);
}

// Leaves maxPixels at its default of 16384 x 16384 pixels; the smaller kMaxDownloadedPixels is not
// applied here.
bool LoadImage(Texture2D* self, std::string_view bytes) {
    return self->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string EncodeToPNG(Texture2D* self) {
    const auto bytes = self->EncodeToPNG();
    // Built from the iterator range, so zero bytes inside the PNG are kept.
    return {bytes.begin(), bytes.end()};
}

} // namespace

void Engine_Texture2DWrap::Register(LuaRegistrar& r) {
    r.BeginEnum<TextureFormat>("TextureFormat");
    r.EnumValue("Alpha8", static_cast<int>(TextureFormat::Alpha8));
    r.EnumValue("RGB24", static_cast<int>(TextureFormat::RGB24));
    r.EnumValue("RGBA32", static_cast<int>(TextureFormat::RGBA32));
    r.EndEnum();
    r.BeginClass<Texture2D, Texture>("Texture2D");
    // The factories take two, four or five arguments. There is none for three: a format must come
    // with the mip chain flag.
    r.Function("New", &LuaFactories<&Make, &MakeWithFormat, &MakeLinear>);
    r.Function("GetPixel", &LuaFunctionOf<&Texture2D::GetPixel>);
    r.Function("SetPixel", &LuaFunctionOf<&Texture2D::SetPixel>);
    r.Function("Apply", &LuaFunctionOf<&Texture2D::Apply>);
    r.Function("Resize", &LuaFunctionOf<&Texture2D::Resize>);
    r.Function("LoadImage", &LuaFunctionOf<&LoadImage>);
    r.Function("EncodeToPNG", &LuaFunctionOf<&EncodeToPNG>);
    r.Var("whiteTexture", &LuaGetter<&Texture2D::WhiteTexture>, nullptr);
    r.Var("blackTexture", &LuaGetter<&Texture2D::BlackTexture>, nullptr);
    r.Var("format", &LuaGetter<&Texture2D::Format>, nullptr);
    r.EndClass();
}

} // namespace Engine
