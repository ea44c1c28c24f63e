/*
 * Publishes Dropdown to scripts as a Selectable, along with its option list, caption and item
 * parts and its change event.
 */
#include "engine/ui/lua/Engine_UI_DropdownWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"

namespace Engine {

namespace {

// The option texts, in order.
std::vector<std::string> GetOptionTexts(Dropdown* self) {
    // The texts are copied, so editing the list in a script leaves the dropdown as it was. An
    // option with an empty text still gets an entry, which keeps positions in line with the
    // options.
    std::vector<std::string> texts;
    for (const auto& option : self->Options()) {
        texts.push_back(option.text);
    }
    return texts;
}

} // namespace

void Engine_UI_DropdownWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<int>;
    r.BeginClass<Dropdown, Selectable>("Dropdown");
    r.Function("AddOptions", &LuaFunctionOf<&Dropdown::AddOptions>);
    r.Function("ClearOptions", &LuaFunctionOf<&Dropdown::ClearOptions>);
    r.Function("RefreshShownValue", &LuaFunctionOf<&Dropdown::RefreshShownValue>);
    r.Function("SetValueWithoutNotify", &LuaFunctionOf<&Dropdown::SetValueWithoutNotify>);
    r.Function("Show", &LuaFunctionOf<&Dropdown::Show>);
    r.Function("Hide", &LuaFunctionOf<&Dropdown::Hide>);
    r.Function("GetOptionTexts", &LuaFunctionOf<&GetOptionTexts>);
    // Assigning value runs SetValue; SetValueWithoutNotify above is the separate way to set it.
    r.Var("value", &LuaGetter<&Dropdown::Value>, &LuaSetter<&Dropdown::SetValue>);
    r.Field("captionText");
    r.Field("captionImage");
    r.Field("template");
    r.Field("itemText");
    r.Field("itemImage");
    // Listeners receive one int, the argument type of the event.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Dropdown::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
