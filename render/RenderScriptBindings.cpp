/*
 * Makes the render classes available to a Lua state. Bind first runs the foundation bindings on
 * the same state, then registers component fields and the delegate type, and finally walks the
 * module tree, where each wrapper's Register adds its class to the module open at that moment. The
 * order of calls between BeginModule and EndModule therefore decides the name under which scripts
 * find a class.
 */
#include "render/RenderScriptBindings.h"

#include "engine/script/LuaRegistrar.h"
#include "foundation/DelegateFactory.h"
#include "foundation/FoundationScriptBindings.h"
#include "render/RenderComponentFields.h"
#include "render/audio/BrixFramework_AudioFactoryWrap.h"
#include "render/audio/BrixFramework_AudioGroupWrap.h"
#include "render/audio/BrixFramework_AudioHubWrap.h"
#include "render/audio/BrixFramework_AudioTypeWrap.h"
#include "render/effects/BrixFramework_EffectControllerWrap.h"
#include "render/effects/BrixFramework_EffectFactoryWrap.h"
#include "render/effects/BrixFramework_EffectSystem_LazyEffectPlayerWrap.h"
#include "render/effects/EffectController.h"
#include "render/postfx/LuaFacade_ImageEffectManagerWrap.h"
#include "render/shadow/BrixFramework_Shadow_ShadowReceiverMgrWrap.h"

namespace Quern {

void RenderScriptBindings::Bind(Engine::LuaState& state) {
    FoundationScriptBindings::Bind(state);
    RenderComponentFields::Register();
    DelegateFactory::Add<void(BrixFramework::EffectController*)>(
        "System.Action<BrixFramework.EffectController>");
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_AudioFactoryWrap::Register(r);
    BrixFramework_AudioGroupWrap::Register(r);
    BrixFramework_AudioHubWrap::Register(r);
    BrixFramework_AudioTypeWrap::Register(r);
    BrixFramework_EffectFactoryWrap::Register(r);
    BrixFramework_EffectControllerWrap::Register(r);
    // Closed again before Shadow opens, so the two are siblings inside BrixFramework. Every
    // BeginModule needs its EndModule, or what follows lands one level too deep.
    r.BeginModule("EffectSystem");
    BrixFramework_EffectSystem_LazyEffectPlayerWrap::Register(r);
    r.EndModule();
    r.BeginModule("Shadow");
    BrixFramework_Shadow_ShadowReceiverMgrWrap::Register(r);
    r.EndModule();
    r.EndModule();
    r.BeginModule("LuaFacade");
    LuaFacade_ImageEffectManagerWrap::Register(r);
    r.EndModule();
    r.BeginModule("System");
    // Uses the same signature as the DelegateFactory::Add call above; the two have to change
    // together.
    r.ModuleFunction("Action_BrixFramework_EffectController",
                     &DelegateFactory::Construct<void(BrixFramework::EffectController*)>);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
