/*
 * Publishes Text to Lua as a class based on Graphic.
 */
#include "engine/ui/lua/Engine_UI_TextWrap.h"

#include "engine/assets/Font.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/text/Text.h"

namespace Engine {

void Engine_UI_TextWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Text, Graphic>("Text");
    r.Field("text");
    // Bound to SetFont because the font and its resolved face have to change together.
    r.Var("font", &LuaGetter<&Text::GetFont>, &LuaSetter<&Text::SetFont>);
    r.Field("fontSize");
    r.Field("alignment");
    r.Var("supportRichText", &LuaGetter<&Text::SupportRichText>, &LuaSetter<&Text::SetSupportRichText>);
    r.Field("lineSpacing");
    // Measured afresh by each read, since PreferredWidth and PreferredHeight lay the text out
    // again.
    r.Var("preferredWidth", &LuaGetter<&Text::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&Text::PreferredHeight>, nullptr);
    r.EndClass();
}

} // namespace Engine
