/*
 * Publishes ContentSizeFitter to scripts, with its fit mode enum in a module of the same name. The
 * fit properties are read straight from their members but written through a setter that also marks
 * the layout dirty.
 */
#include "engine/ui/lua/Engine_UI_ContentSizeFitterWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/ContentSizeFitter.h"

namespace Engine {

namespace {

// A new fit mode takes effect at the next layout pass.
template <ContentSizeFitter::FitMode ContentSizeFitter::*M>
void SetFit(ContentSizeFitter* self, ContentSizeFitter::FitMode value) {
    // Assigning the mode already set does nothing, so a script may repeat it without causing a
    // layout pass.
    if (self->*M != value) {
        self->*M = value;
        self->SetDirty();
    }
}

} // namespace

void Engine_UI_ContentSizeFitterWrap::Register(LuaRegistrar& r) {
    using F = ContentSizeFitter;
    r.BeginClass<F, Behaviour>("ContentSizeFitter");
    // The member pointer is a template argument, so each property gets its own setter from one
    // body.
    r.Var("horizontalFit", &LuaGetter<&F::horizontalFit>, &LuaSetter<&SetFit<&F::horizontalFit>>);
    r.Var("verticalFit", &LuaGetter<&F::verticalFit>, &LuaSetter<&SetFit<&F::verticalFit>>);
    r.Function("SetLayoutHorizontal", &LuaFunctionOf<&ContentSizeFitter::SetLayoutHorizontal>);
    r.Function("SetLayoutVertical", &LuaFunctionOf<&ContentSizeFitter::SetLayoutVertical>);
    r.Function("SetDirty", &LuaFunctionOf<&ContentSizeFitter::SetDirty>);
    r.EndClass();
    r.BeginModule("ContentSizeFitter");
    r.BeginEnum<F::FitMode>("FitMode");
    r.EnumValue("Unconstrained", static_cast<int>(F::FitMode::Unconstrained));
    r.EnumValue("MinSize", static_cast<int>(F::FitMode::MinSize));
    r.EnumValue("PreferredSize", static_cast<int>(F::FitMode::PreferredSize));
    r.EndEnum();
    r.EndModule();
}

} // namespace Engine
