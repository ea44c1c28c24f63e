#include "engine/ui/lua/Engine_UI_TextWrap.h"

#include "engine/assets/Font.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/text/Text.h"

namespace Engine {

void Engine_UI_TextWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Text, Graphic>("Text");
    r.Var("text", &LuaGetter<&Text::GetText>, &LuaSetter<&Text::SetText>);
    r.Var("font", &LuaGetter<&Text::GetFont>, &LuaSetter<&Text::SetFont>);
    r.Var("fontSize", &LuaGetter<&Text::FontSize>, &LuaSetter<&Text::SetFontSize>);
    r.Var("alignment", &LuaGetter<&Text::Alignment>, &LuaSetter<&Text::SetAlignment>);
    r.Var("supportRichText", &LuaGetter<&Text::SupportRichText>, &LuaSetter<&Text::SetSupportRichText>);
    r.Var("lineSpacing", &LuaGetter<&Text::LineSpacing>, &LuaSetter<&Text::SetLineSpacing>);
    r.Var("preferredWidth", &LuaGetter<&Text::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&Text::PreferredHeight>, nullptr);
    r.EndClass();
}

} // namespace Engine
