/*
 * Pairs registration on enable with removal on disable; both read Tag afresh, so it must not
 * change in between.
 */
#include "render/depth/DepthGenMark.h"

#include "engine/core/GameObject.h"
#include "render/depth/CustomDepthGen.h"

namespace BrixFramework {

void DepthGenMark::OnEnable() {
    CustomDepthGen::RegisterToDepthLayer(Tag, GetGameObject().GetComponent<Engine::Renderer>());
}

void DepthGenMark::OnDisable() {
    CustomDepthGen::UnRegisterFromDepthLayer(Tag, GetGameObject().GetComponent<Engine::Renderer>());
}

} // namespace BrixFramework
