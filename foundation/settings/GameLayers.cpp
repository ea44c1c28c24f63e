/*
 * Gives layers 8 to 17 their names, which must happen before GameConst::StaticInit looks most of
 * them up by name; a name changed here has to change there too.
 */
#include "foundation/settings/GameLayers.h"

#include "engine/core/LayerMask.h"

namespace Quern {

void GameLayers::Apply() {
    using Engine::LayerMask;
    LayerMask::SetLayerName(8, "UIHide");
    LayerMask::SetLayerName(9, "Ground");
    LayerMask::SetLayerName(10, "Player");
    LayerMask::SetLayerName(11, "Effect");
    LayerMask::SetLayerName(12, "Trigger");
    LayerMask::SetLayerName(13, "NPC");
    LayerMask::SetLayerName(14, "Player2");
    LayerMask::SetLayerName(15, "Effect2");
    LayerMask::SetLayerName(16, "DistortionFX");
    LayerMask::SetLayerName(17, "UIBg");
}

} // namespace Quern
