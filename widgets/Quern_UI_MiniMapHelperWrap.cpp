/*
 * Exposes MiniMapHelper to Lua as a Behaviour class, with a factory, its map, scene, city, player
 * and object calls, and one property. The calls bind straight to the component's members, with no
 * adapter between.
 */
#include "widgets/Quern_UI_MiniMapHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "ui/UIController.h"
#include "widgets/MiniMapHelper.h"

void Quern_UI_MiniMapHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::UI::MiniMapHelper;
    r.BeginClass<MiniMapHelper, Behaviour>("MiniMapHelper");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<MiniMapHelper>>);
    r.Function("initMap", &LuaFunctionOf<&MiniMapHelper::initMap>);
    r.Function("initScene", &LuaFunctionOf<&MiniMapHelper::initScene>);
    r.Function("setCity", &LuaFunctionOf<&MiniMapHelper::setCity>);
    r.Function("setPlayer", &LuaFunctionOf<&MiniMapHelper::setPlayer>);
    r.Function("addObject", &LuaFunctionOf<&MiniMapHelper::addObject>);
    r.Function("delObject", &LuaFunctionOf<&MiniMapHelper::delObject>);
    // Getter and setter name the same data member, so a script write changes the component's own
    // value.
    r.Var("playerTickTime", &LuaGetter<&MiniMapHelper::playerTickTime>,
          &LuaSetter<&MiniMapHelper::playerTickTime>);
    r.EndClass();
}
