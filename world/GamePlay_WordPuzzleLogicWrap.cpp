/*
 * Exposes the word puzzle logic to Lua: its functions are bound directly, while hintText passes
 * through two small helpers.
 */
#include "world/GamePlay_WordPuzzleLogicWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/WordPuzzleLogic.h"

namespace {

using GamePlay::WordPuzzleLogic;

// The field is a reference holder, so the getter hands out the plain pointer; a null self reads as
// null.
Engine::Text* GetHintText(WordPuzzleLogic* self) {
    return self != nullptr ? self->hintText.Get() : nullptr;
}
void SetHintText(WordPuzzleLogic* self, Engine::Text* text) {
    if (self != nullptr) {
        self->hintText = text;
    }
}

} // namespace

void GamePlay_WordPuzzleLogicWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using W = WordPuzzleLogic;
    r.BeginClass<WordPuzzleLogic, Engine::Behaviour>("WordPuzzleLogic");
    r.Function("SetQuestion", &LuaFunctionOf<&W::SetQuestion>);
    r.Function("onShowTips", &LuaFunctionOf<&W::onShowTips>);
    r.Function("GetCurrWord", &LuaFunctionOf<&W::GetCurrWord>);
    r.Function("CheckResult", &LuaFunctionOf<&W::CheckResult>);
    // Registered by name alone, without a getter or setter here.
    r.Field("MaxRandomCount");
    r.Var("hintText", &LuaGetter<&GetHintText>, &LuaSetter<&SetHintText>);
    r.EndClass();
}
