/*
 * Gives Lua its access to the window manager: creating and destroying windows, children and loop
 * cells, switching cameras and layers, reaching the root objects and reading UI statistics. Most
 * entries bind a UIModule member directly. Where a script's arguments or a member's type need
 * adapting, a small free function in the unnamed namespace stands in between, and Register binds
 * that function under the member's own name.
 */
#include "ui/Quern_UI_UIModuleWrap.h"

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/ScrollRectLoop.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"

#include <memory>

namespace {

using Engine::GameObject;
using Engine::LuaTable;
using Quern::UI::UIModule;

// DragCanvas is a reference wrapper and not a plain pointer, so the getter unwraps it with Get and
// the setter assigns through it. Register binds this pair as one script variable.
Engine::RectTransform* GetDragCanvas(UIModule* module) {
    return module->DragCanvas.Get();
}
void SetDragCanvas(UIModule* module, Engine::RectTransform* canvas) {
    module->DragCanvas = canvas;
}

int CreateUIWindow(std::string_view path, LuaTable table, bool needOpen, double sortOrder) {
    return UIModule::CreateUIWindow(path, table, needOpen, static_cast<int>(sortOrder));
}

// The position is taken in whole units here, while CreateToplogo takes its x and y as floats.
int CreateUIChild(std::string_view path, LuaTable table, int parentUID, std::string_view parentUrl, int x,
                  int y, bool needOpen) {
    return UIModule::CreateUIChild(path, table, parentUID, parentUrl, x, y, needOpen);
}

void CreateUILoopCell(std::string_view path, LuaTable table, int width, int height, ScrollRectLoop* content) {
    UIModule::CreateUILoopCell(path, table, width, height, content);
}

int CreateToplogo(std::string_view path, LuaTable table, Engine::Component* entity, float x, float y) {
    return UIModule::CreateToplogo(path, table, entity, x, y);
}

// The function is released after the pool has answered.
void GetNum(Engine::LuaFunction func) {
    // The lambda holds func by reference, and func is a local of this call. The callback therefore
    // has to run before UIModule::GetNum returns; kept for later, it would refer to a function
    // that is already released and gone.
    UIModule::GetNum([&func](GameObject* num) {
        // A script may pass no function. The object handed out by the pool is then not delivered
        // to anyone here.
        if (func) {
            func.Call(num);
        }
    });
    // Releasing stands outside the callback, so it is also reached when the pool does not call
    // back at all.
    func.Release();
}

void GiveNum(GameObject* num) {
    UIModule::GiveNum(num);
}

BrixFramework::EffectSystem::LazyEffectPlayer* PlayUIEffect(GameObject* go, std::string_view effPath) {
    return UIModule::PlayUIEffect(go, effPath);
}

} // namespace

void Quern_UI_UIModuleWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    // No base class is named, unlike for the UI behaviours, so scripts see just the members listed
    // below.
    r.BeginClass<UIModule>("UIModule");
    r.Function("CreateUIWindow", &LuaFunctionOf<&CreateUIWindow>);
    r.Function("CreateUIChild", &LuaFunctionOf<&CreateUIChild>);
    r.Function("CreateUILoopCell", &LuaFunctionOf<&CreateUILoopCell>);
    r.Function("CreateToplogo", &LuaFunctionOf<&CreateToplogo>);
    r.Function("DestroyUI", &LuaFunctionOf<&UIModule::DestroyUI>);
    r.Function("SetUIVisible", &LuaFunctionOf<&UIModule::SetUIVisible>);
    r.Function("ScaleHideUI", &LuaFunctionOf<&UIModule::ScaleHideUI>);
    r.Function("SetUIHide", &LuaFunctionOf<&UIModule::SetUIHide>);
    r.Function("SortHud", &LuaFunctionOf<&UIModule::SortHud>);
    // The unqualified names in this list are the free functions above, while the names with
    // UIModule in front go straight to the class.
    r.Function("GetNum", &LuaFunctionOf<&GetNum>);
    r.Function("GiveNum", &LuaFunctionOf<&GiveNum>);
    r.Function("ClearNum", &LuaFunctionOf<&UIModule::ClearNum>);
    r.Function("EnableNum", &LuaFunctionOf<&UIModule::EnableNum>);
    r.Function("ClosePatchUI", &LuaFunctionOf<&UIModule::ClosePatchUI>);
    r.Function("PlayUIEffect", &LuaFunctionOf<&PlayUIEffect>);
    r.Function("Enable2DCamera", &LuaFunctionOf<&UIModule::Enable2DCamera>);
    r.Function("Enable2DAuxCamera", &LuaFunctionOf<&UIModule::Enable2DAuxCamera>);
    r.Function("EnableUI", &LuaFunctionOf<&UIModule::EnableUI>);
    r.Function("EnableMovieUI", &LuaFunctionOf<&UIModule::EnableMovieUI>);
    r.Function("EnableLogo", &LuaFunctionOf<&UIModule::EnableLogo>);
    r.Function("SetEnableDynamicUI", &LuaFunctionOf<&UIModule::SetEnableDynamicUI>);
    r.Function("Is2DCamEnabled", &LuaFunctionOf<&UIModule::Is2DCamEnabled>);
    r.Function("Is2DAuxCamEnabled", &LuaFunctionOf<&UIModule::Is2DAuxCamEnabled>);
    r.Function("IsLayerActive", &LuaFunctionOf<&UIModule::IsLayerActive>);
    r.Function("SetLayerActive", &LuaFunctionOf<&UIModule::SetLayerActive>);
    r.Function("GetRoot", &LuaFunctionOf<&UIModule::GetRoot>);
    r.Function("GetAuxRoot", &LuaFunctionOf<&UIModule::GetAuxRoot>);
    r.Function("GetModelRoot", &LuaFunctionOf<&UIModule::GetModelRoot>);
    r.Function("GetMovieRoot", &LuaFunctionOf<&UIModule::GetMovieRoot>);
    r.Function("GetDynamicRoot", &LuaFunctionOf<&UIModule::GetDynamicRoot>);
    r.Function("getUIDrawCall", &LuaFunctionOf<&UIModule::getUIDrawCall>);
    r.Function("getUITriangles", &LuaFunctionOf<&UIModule::getUITriangles>);
    r.Function("getUIGameobjects", &LuaFunctionOf<&UIModule::getUIGameobjects>);
    r.Function("getUIRaycast", &LuaFunctionOf<&UIModule::getUIRaycast>);
    r.Function("getUIOverdraw", &LuaFunctionOf<&UIModule::getUIOverdraw>);
    r.Function("SetImageGrey", &LuaFunctionOf<&UIModule::SetImageGrey>);
    r.Function("SetObjectGray", &LuaFunctionOf<&UIModule::SetObjectGray>);
    r.Function("getGrayMaterial", &LuaFunctionOf<&UIModule::getGrayMaterial>);
    r.Function("GetGreySwitchMaterial", &LuaFunctionOf<&UIModule::GetGreySwitchMaterial>);
    // A getter and a setter are both given, so scripts can replace the instance as well as read
    // it.
    r.Var("Instance", &LuaGetter<&UIModule::Instance>, &LuaSetter<&UIModule::Instance>);
    r.Var("landscapeIndents", &LuaGetter<&UIModule::landscapeIndents>,
          &LuaSetter<&UIModule::landscapeIndents>);
    r.Var("matchHeight", &LuaGetter<&UIModule::matchHeight>, &LuaSetter<&UIModule::matchHeight>);
    r.Var("DragCanvas", &LuaGetter<&GetDragCanvas>, &LuaSetter<&SetDragCanvas>);
    // The null setter makes this variable read-only for scripts.
    r.Var("DragUIController", &LuaGetter<&UIModule::DragUIController>, nullptr);
    r.EndClass();
}
