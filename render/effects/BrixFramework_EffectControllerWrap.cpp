/*
 * Binds EffectController to Lua as a class derived from Behaviour, so scripts can play, place,
 * tune and release effects. The entries have to stand between BeginClass and EndClass. Methods go
 * in as functions, fields known to the component field registry go in by name alone, and the rest
 * get explicit getters and setters. Some setters write a bare field while others go through a
 * method with side effects, and object handles pass through small adapters that turn them into raw
 * pointers and back.
 */
#include "render/effects/BrixFramework_EffectControllerWrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaValue.h"
#include "render/effects/EffectController.h"
#include "render/effects/PlayControl.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using BrixFramework::EffectController;

// A handle field read as its object (nil once destroyed) and written with one.
template <auto Field> auto GetHandle(EffectController* self) {
    return (self->*Field).Get();
}
// T can't be deduced when the function's address is itself a template argument, so the uses below
// name both the field and the object type.
template <auto Field, class T> void SetHandle(EffectController* self, T* value) {
    self->*Field = value;
}

std::vector<std::string> GetMountMap() {
    // Returned by value: a script that edits the list must assign MOUNTMAP again for the change to
    // count.
    return EffectController::MOUNTMAP;
}
void SetMountMap(std::vector<std::string> value) {
    // Replaces the list shared by all controllers; SetAnimationEffect indexes it with mountPos, so
    // a new list has to keep the order that stored indices expect.
    EffectController::MOUNTMAP = std::move(value);
}

} // namespace

void BrixFramework_EffectControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::EffectController;
    r.BeginClass<EffectController, Behaviour>("EffectController");
    r.Function("TurnOn", &LuaFunctionOf<&EffectController::TurnOn>);
    r.Function("_playTheEffect", &LuaFunctionOf<&EffectController::_playTheEffect>);
    r.Function("TurnOff", &LuaFunctionOf<&EffectController::TurnOff>);
    r.Function("TurnOffAndDespawn", &LuaFunctionOf<&EffectController::TurnOffAndDespawn>);
    // Takes the raw Lua value, since the type it needs depends on the key.
    r.Function("SetParam", &LuaFunctionOf<&EffectController::SetParam>);
    // One script name serves a layer number or a layer name; both end in the same range check, and
    // ids outside 0 to 31 change nothing.
    r.Function("SetLayer", &LuaOverloads<&EffectController::SetLayer, &EffectController::SetLayerByName>);
    r.Function("GetLayer", &LuaFunctionOf<&EffectController::GetLayer>);
    r.Function("ScaleTheEffect", &LuaFunctionOf<&EffectController::ScaleTheEffect>);
    r.Function("RestScale", &LuaFunctionOf<&EffectController::RestScale>);
    r.Function("SetRenderQueue", &LuaFunctionOf<&EffectController::SetRenderQueue>);
    r.Function("SetForceQualityLevel", &LuaFunctionOf<&EffectController::SetForceQualityLevel>);
    r.Function("ClearForceQualityLevel", &LuaFunctionOf<&EffectController::ClearForceQualityLevel>);
    r.Function("AddUIModelMask", &LuaFunctionOf<&EffectController::AddUIModelMask>);
    r.Function("ClearUIModelMask", &LuaFunctionOf<&EffectController::ClearUIModelMask>);
    r.Function("SetPlayWithModelEffect", &LuaFunctionOf<&EffectController::SetPlayWithModelEffect>);
    r.Function("ClearModelEffect", &LuaFunctionOf<&EffectController::ClearModelEffect>);
    r.Function("WithModelEffectForceToEnd", &LuaFunctionOf<&EffectController::WithModelEffectForceToEnd>);
    r.Function("SetSortingOrder", &LuaFunctionOf<&EffectController::SetSortingOrder>);
    r.Function("ResetSortingOrder", &LuaFunctionOf<&EffectController::ResetSortingOrder>);
    r.Function("SetNormalEffect", &LuaFunctionOf<&EffectController::SetNormalEffect>);
    r.Function("SetFreedomEffect", &LuaFunctionOf<&EffectController::SetFreedomEffect>);
    r.Function("DetachParent", &LuaFunctionOf<&EffectController::DetachParent>);
    r.Function("SetFlyEffect", &LuaFunctionOf<&EffectController::SetFlyEffect>);
    r.Function("SetAnimationEffect", &LuaFunctionOf<&EffectController::SetAnimationEffect>);
    r.Function("SetLinkEffect", &LuaFunctionOf<&EffectController::SetLinkEffect>);
    r.Function("calcLinkPosition", &LuaFunctionOf<&EffectController::calcLinkPosition>);
    // Field takes just a name: this and the other Field entries are names that
    // EffectController::RegisterFields puts in the component field registry, so a rename has to be
    // made in both places.
    r.Field("mountPos");
    r.Field("mountType");
    r.Field("mountOffest");
    r.Field("mountRotate");
    // While the effect flies, Update reads both ends each frame, so a script can move them on the
    // way.
    r.Var("startPos", &LuaGetter<&EffectController::startPos>, &LuaSetter<&EffectController::startPos>);
    r.Var("endPos", &LuaGetter<&EffectController::endPos>, &LuaSetter<&EffectController::endPos>);
    r.Var("curveHeight", &LuaGetter<&EffectController::curveHeight>,
          &LuaSetter<&EffectController::curveHeight>);
    r.Var("curveRadian", &LuaGetter<&EffectController::curveRadian>,
          &LuaSetter<&EffectController::curveRadian>);
    r.Field("playDelay");
    r.Field("effectPath");
    r.Field("lifeTime");
    r.Field("renderQueue");
    r.Var("prefabLayer", &LuaGetter<&EffectController::prefabLayer>,
          &LuaSetter<&EffectController::prefabLayer>);
    r.Field("mountStatic");
    // Writes the flag alone: unlike TurnOn, it neither stamps the start time nor starts playing.
    r.Var("turnOn", &LuaGetter<&EffectController::turnOn>, &LuaSetter<&EffectController::turnOn>);
    r.Var("despawnWhenEnd", &LuaGetter<&EffectController::despawnWhenEnd>,
          &LuaSetter<&EffectController::despawnWhenEnd>);
    r.Var("preInit", &LuaGetter<&EffectController::preInit>, &LuaSetter<&EffectController::preInit>);
    r.Var("awakenTime", &LuaGetter<&EffectController::awakenTime>, &LuaSetter<&EffectController::awakenTime>);
    r.Var("qualityLevel", &LuaGetter<&EffectController::qualityLevel>,
          &LuaSetter<&EffectController::qualityLevel>);
    // Writing this leaves qualityLevel as it is until AdaptToGameQuality runs, while
    // SetForceQualityLevel sets both at once.
    r.Var("forceQualityLevel", &LuaGetter<&EffectController::forceQualityLevel>,
          &LuaSetter<&EffectController::forceQualityLevel>);
    r.Var("HasDistortionEffect", &LuaGetter<&EffectController::HasDistortionEffect>,
          &LuaSetter<&EffectController::HasDistortionEffect>);
    r.Var("length", &LuaGetter<&EffectController::length>, &LuaSetter<&EffectController::SetLength>);
    // The setter also multiplies the current length, so a length of 2 seconds becomes 6 when
    // loopTimes is set to 3.
    r.Var("loopTimes", &LuaGetter<&EffectController::loopTimes>, &LuaSetter<&EffectController::SetLoopTimes>);
    r.Var("mount", &LuaGetter<&EffectController::mount>, &LuaSetter<&EffectController::mount>);
    r.Var("mode", &LuaGetter<&EffectController::mode>, &LuaSetter<&EffectController::mode>);
    r.Var("MOUNTMAP", &LuaGetter<&GetMountMap>, &LuaSetter<&SetMountMap>);
    r.Var("playControl", &LuaGetter<&GetHandle<&EffectController::playControl>>,
          &LuaSetter<&SetHandle<&EffectController::playControl, ::PlayControl>>);
    r.Var("linkNodeStart", &LuaGetter<&GetHandle<&EffectController::linkNodeStart>>,
          &LuaSetter<&SetHandle<&EffectController::linkNodeStart, Transform>>);
    r.Var("linkNodeEnd", &LuaGetter<&GetHandle<&EffectController::linkNodeEnd>>,
          &LuaSetter<&SetHandle<&EffectController::linkNodeEnd, Transform>>);
    r.Var("linkRender", &LuaGetter<&GetHandle<&EffectController::linkRender>>,
          &LuaSetter<&SetHandle<&EffectController::linkRender, LineRenderer>>);
    r.EndClass();
}
