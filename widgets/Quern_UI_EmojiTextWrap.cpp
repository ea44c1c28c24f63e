#include "widgets/Quern_UI_EmojiTextWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "widgets/EmojiText.h"

// The link event is reached through the window controller's text-click bindings, not from scripts.
void Quern_UI_EmojiTextWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<Quern::UI::EmojiText, Engine::Text>("EmojiText");
    r.EndClass();
}
