/*
 * Binds LazyEffectPlayer to Lua as a Behaviour, with calls to play, stop and order its effects and
 * three fields exposed by name alone.
 */
#include "render/effects/BrixFramework_EffectSystem_LazyEffectPlayerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/effects/LazyEffectPlayer.h"

void BrixFramework_EffectSystem_LazyEffectPlayerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::EffectController;
    using BrixFramework::EffectSystem::LazyEffectPlayer;
    r.BeginClass<LazyEffectPlayer, Behaviour>("LazyEffectPlayer");
    r.Function("PlayEffect", &LuaFunctionOf<&LazyEffectPlayer::PlayEffect>);
    r.Function("PlayNamedEffect", &LuaFunctionOf<&LazyEffectPlayer::PlayNamedEffect>);
    r.Function("StopEffect", &LuaFunctionOf<&LazyEffectPlayer::StopEffect>);
    // The declared pointer type fixes which signature scripts get, the one taking a controller and
    // an order, and would pick it out among overloads.
    constexpr void (LazyEffectPlayer::*setBaseOrder)(EffectController*, int) =
        &LazyEffectPlayer::SetEffectBaseOrder;
    r.Function("SetEffectBaseOrder", &LuaFunctionOf<setBaseOrder>);
    r.Field("NeedUIModelMask");
    r.Field("EffectBaseOrder");
    r.Field("IsSetOrder");
    r.EndClass();
}
