/*
 * Publishes InputField to Lua as a class based on Selectable. Members given to Field are
 * registered by name alone, while Var entries carry their own getter and, where writable, a
 * setter. The calls have to sit between BeginClass and EndClass.
 */
#include "engine/ui/lua/Engine_UI_InputFieldWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/InputField.h"

namespace Engine {

void Engine_UI_InputFieldWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<std::string>;
    r.BeginClass<InputField, Selectable>("InputField");
    r.Function("ActivateInputField", &LuaFunctionOf<&InputField::ActivateInputField>);
    r.Function("DeactivateInputField", &LuaFunctionOf<&InputField::DeactivateInputField>);
    r.Function("SetTextWithoutNotify", &LuaFunctionOf<&InputField::SetTextWithoutNotify>);
    r.Field("text");
    r.Field("characterLimit");
    r.Var("isFocused", &LuaGetter<&InputField::IsFocused>, nullptr);
    r.Field("textComponent");
    r.Var("onValidateInput", &LuaGetter<&InputField::onValidateInput>,
          &LuaSetter<&InputField::onValidateInput>);
    // Both events are read through Event::Of with std::string as payload. They get no setter, so a
    // script reaches the event object but is given no way to replace it.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&InputField::onValueChanged>>, nullptr);
    r.Var("onEndEdit", &LuaGetter<&Event::Of<&InputField::onEndEdit>>, nullptr);
    r.EndClass();
}

} // namespace Engine
