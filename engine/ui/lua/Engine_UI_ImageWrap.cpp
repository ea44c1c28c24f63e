/*
 * Publishes Image to scripts as a Graphic, then opens a module of the same name for its enums: the
 * image type, the fill method and five sets of fill origins. All enum numbers are cast from the
 * C++ enumerators, so they follow the enums, but a new enumerator needs its own line.
 */
#include "engine/ui/lua/Engine_UI_ImageWrap.h"

#include "engine/assets/Sprite.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/widgets/Image.h"

namespace Engine {

void Engine_UI_ImageWrap::Register(LuaRegistrar& r) {
    using I = Image;
    r.BeginClass<I, Graphic>("Image");
    r.Field("sprite");
    // Goes through accessors, while sprite above is bound by name.
    r.Var("overrideSprite", &LuaGetter<&I::GetOverrideSprite>, &LuaSetter<&I::SetOverrideSprite>);
    r.Field("type");
    r.Field("fillMethod");
    r.Field("fillCenter");
    r.Field("fillAmount");
    // A single field holds the origin, although the origins are spread over five enums below.
    r.Field("fillOrigin");
    r.Field("fillClockwise");
    r.Field("preserveAspect");
    // The preferred sizes are computed by methods and have no setter.
    r.Var("preferredWidth", &LuaGetter<&I::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&I::PreferredHeight>, nullptr);
    r.EndClass();
    r.BeginModule("Image");
    r.BeginEnum<I::Type>("Type");
    r.EnumValue("Simple", static_cast<int>(I::Type::Simple));
    r.EnumValue("Sliced", static_cast<int>(I::Type::Sliced));
    r.EnumValue("Tiled", static_cast<int>(I::Type::Tiled));
    r.EnumValue("Filled", static_cast<int>(I::Type::Filled));
    r.EndEnum();
    r.BeginEnum<I::FillMethod>("FillMethod");
    r.EnumValue("Horizontal", static_cast<int>(I::FillMethod::Horizontal));
    r.EnumValue("Vertical", static_cast<int>(I::FillMethod::Vertical));
    r.EnumValue("Radial90", static_cast<int>(I::FillMethod::Radial90));
    r.EnumValue("Radial180", static_cast<int>(I::FillMethod::Radial180));
    r.EnumValue("Radial360", static_cast<int>(I::FillMethod::Radial360));
    r.EndEnum();
    // The origin enums pair with the fill methods by name: two choices each for horizontal and
    // vertical fills, four each for the radial ones.
    r.BeginEnum<I::OriginHorizontal>("OriginHorizontal");
    r.EnumValue("Left", static_cast<int>(I::OriginHorizontal::Left));
    r.EnumValue("Right", static_cast<int>(I::OriginHorizontal::Right));
    r.EndEnum();
    r.BeginEnum<I::OriginVertical>("OriginVertical");
    r.EnumValue("Bottom", static_cast<int>(I::OriginVertical::Bottom));
    r.EnumValue("Top", static_cast<int>(I::OriginVertical::Top));
    r.EndEnum();
    // A quarter-circle fill starts from a corner, so these origins name corners where the other
    // enums name edges.
    r.BeginEnum<I::Origin90>("Origin90");
    r.EnumValue("BottomLeft", static_cast<int>(I::Origin90::BottomLeft));
    r.EnumValue("TopLeft", static_cast<int>(I::Origin90::TopLeft));
    r.EnumValue("TopRight", static_cast<int>(I::Origin90::TopRight));
    r.EnumValue("BottomRight", static_cast<int>(I::Origin90::BottomRight));
    r.EndEnum();
    r.BeginEnum<I::Origin180>("Origin180");
    r.EnumValue("Bottom", static_cast<int>(I::Origin180::Bottom));
    r.EnumValue("Left", static_cast<int>(I::Origin180::Left));
    r.EnumValue("Top", static_cast<int>(I::Origin180::Top));
    r.EnumValue("Right", static_cast<int>(I::Origin180::Right));
    r.EndEnum();
    // The same edge names as in Origin180 but listed in another order, so take the number from the
    // enum that matches the fill method.
    r.BeginEnum<I::Origin360>("Origin360");
    r.EnumValue("Bottom", static_cast<int>(I::Origin360::Bottom));
    r.EnumValue("Right", static_cast<int>(I::Origin360::Right));
    r.EnumValue("Top", static_cast<int>(I::Origin360::Top));
    r.EnumValue("Left", static_cast<int>(I::Origin360::Left));
    r.EndEnum();
    r.EndModule();
}

} // namespace Engine
