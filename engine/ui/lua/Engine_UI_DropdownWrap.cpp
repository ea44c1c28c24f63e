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

Text* GetCaptionText(Dropdown* self) {
    return self->captionText.Get();
}
void SetCaptionText(Dropdown* self, Text* text) {
    self->captionText = text;
}
Image* GetCaptionImage(Dropdown* self) {
    return self->captionImage.Get();
}
void SetCaptionImage(Dropdown* self, Image* image) {
    self->captionImage = image;
}
RectTransform* GetTemplate(Dropdown* self) {
    return self->templateRect.Get();
}
void SetTemplate(Dropdown* self, RectTransform* rect) {
    self->templateRect = rect;
}
Text* GetItemText(Dropdown* self) {
    return self->itemText.Get();
}
void SetItemText(Dropdown* self, Text* text) {
    self->itemText = text;
}
Image* GetItemImage(Dropdown* self) {
    return self->itemImage.Get();
}
void SetItemImage(Dropdown* self, Image* image) {
    self->itemImage = image;
}
// The option texts, in order.
std::vector<std::string> GetOptionTexts(Dropdown* self) {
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
    r.Var("value", &LuaGetter<&Dropdown::Value>, &LuaSetter<&Dropdown::SetValue>);
    r.Var("captionText", &LuaGetter<&GetCaptionText>, &LuaSetter<&SetCaptionText>);
    r.Var("captionImage", &LuaGetter<&GetCaptionImage>, &LuaSetter<&SetCaptionImage>);
    r.Var("template", &LuaGetter<&GetTemplate>, &LuaSetter<&SetTemplate>);
    r.Var("itemText", &LuaGetter<&GetItemText>, &LuaSetter<&SetItemText>);
    r.Var("itemImage", &LuaGetter<&GetItemImage>, &LuaSetter<&SetItemImage>);
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Dropdown::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
