/*
 * Publishes EmojiText to scripts as an Engine::Text with its click entry, link event, preferred
 * sizes and emoji size. Clicks pass through an adapter that checks both pointers.
 */
#include "ui/Quern_UI_EmojiTextWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/EmojiText.h"

namespace {

// A named object whose address can be given to LuaGetter as a template argument.
const int kEmojiSize = Quern::UI::EmojiText::EmojiSize;

// A click as scripts pass it: with an event object, nil doing nothing.
void Click(Quern::UI::EmojiText* self, Engine::PointerEventData* e) {
    // Tested before the event, so a null object raises a script error even when the event is nil
    // as well.
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call OnPointerClick on a nil or destroyed object");
    }
    if (e != nullptr) {
        self->OnPointerClick(*e);
    }
}

} // namespace

void Quern_UI_EmojiTextWrap::Register(Engine::LuaRegistrar& r) {
    using Quern::UI::EmojiText;
    r.BeginClass<EmojiText, Engine::Text>("EmojiText");
    r.Function("SetVerticesDirty", &Engine::LuaFunctionOf<&EmojiText::SetVerticesDirty>);
    r.Function("OnPointerClick", &Engine::LuaFunctionOf<&Click>);
    r.Event("OnHrefClick", &Engine::LuaEventGetter<&EmojiText::OnHrefClick>,
            &Engine::LuaEventSetter<&EmojiText::OnHrefClick>);
    // These three values have a getter and no setter.
    r.Var("preferredWidth", &Engine::LuaGetter<&EmojiText::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &Engine::LuaGetter<&EmojiText::PreferredHeight>, nullptr);
    r.Var("EmojiSize", &Engine::LuaGetter<&kEmojiSize>, nullptr);
    r.EndClass();
}
