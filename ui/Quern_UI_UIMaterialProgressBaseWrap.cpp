/*
 * Makes the material-driven progress widgets available to Lua. The shared base is registered first
 * with its functions and one field, then the bar and the circle are registered as classes derived
 * from it.
 */
#include "ui/Quern_UI_UIMaterialProgressBaseWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/UIMaterialProgressBase.h"
#include "ui/UIProgressBar.h"
#include "ui/UIProgressCircle.h"

void Quern_UI_UIMaterialProgressBaseWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::UI::UIMaterialProgressBase;
    r.BeginClass<UIMaterialProgressBase, Behaviour>("UIMaterialProgressBase");
    r.Function("SetProgress", &LuaFunctionOf<&UIMaterialProgressBase::SetProgress>);
    r.Function("SetProgressWithUVUpdate", &LuaFunctionOf<&UIMaterialProgressBase::SetProgressWithUVUpdate>);
    r.Function("GetProgress", &LuaFunctionOf<&UIMaterialProgressBase::GetProgress>);
    r.Function("SetProgressDuration", &LuaFunctionOf<&UIMaterialProgressBase::SetProgressDuration>);
    r.Function("UpdateImageUV", &LuaFunctionOf<&UIMaterialProgressBase::UpdateImageUV>);
    r.Field("NeedMaskable");
    r.EndClass();
    // Objects reach scripts as their exact class: the progress widgets carry the base's members.
    r.BeginClass<Quern::UI::UIProgressBar, UIMaterialProgressBase>("UIProgressBar");
    // Nothing is added between begin and end: the base named in the template argument supplies
    // SetProgress and the rest, so a new function for both widgets belongs in the base's block.
    r.EndClass();
    r.BeginClass<Quern::UI::UIProgressCircle, UIMaterialProgressBase>("UIProgressCircle");
    r.EndClass();
}
