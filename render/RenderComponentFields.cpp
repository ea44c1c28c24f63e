/*
 * Registers the stored fields of the render components, after those of the foundation layer
 * beneath them. RenderScriptBindings::Bind runs it before it registers any render class with Lua.
 * A new render component with stored fields needs its own call in this list.
 */
#include "render/RenderComponentFields.h"

#include "foundation/FoundationComponentFields.h"
#include "render/SceneRenderFields.h"
#include "render/UIRendererOrder.h"
#include "render/effects/EffectController.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/RateEffectPlayer.h"
#include "render/effects/UIModelMask.h"
#include "render/shadow/ShadowReceiverController.h"

namespace Quern {

void RenderComponentFields::Register() {
    FoundationComponentFields::Register();
    BrixFramework::EffectController::RegisterFields();
    BrixFramework::EffectSystem::LazyEffectPlayer::RegisterFields();
    BrixFramework::EffectSystem::RateEffectPlayer::RegisterFields();
    Quern::UI::UIModelMask::RegisterFields();
    Quern::UI::UIRendererOrder::RegisterFields();
    BrixFramework::Shadow::ShadowReceiverController::RegisterFields();
    BrixFramework::SceneRenderFields::Register();
}

} // namespace Quern
