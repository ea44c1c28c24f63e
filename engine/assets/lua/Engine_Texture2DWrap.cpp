#include "engine/assets/lua/Engine_Texture2DWrap.h"

#include "engine/assets/Texture2D.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <string>

namespace Engine {

namespace {

bool LoadImage(Texture2D* self, std::string_view bytes) {
    return self->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::string EncodeToPNG(Texture2D* self) {
    const auto bytes = self->EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

} // namespace

void Engine_Texture2DWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Texture2D, Texture>("Texture2D");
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
