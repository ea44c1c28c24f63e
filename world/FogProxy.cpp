/*
 * Reports this object's position to the fog manager each frame while enabled, and keeps the list
 * of enabled proxies in step.
 */
#include "world/FogProxy.h"

#include "engine/core/GameObject.h"
#include "world/FogManager.h"

#include <algorithm>

namespace BrixFramework {

void FogProxy::OnEnable() {
    registered.emplace_back(this);
    FogManager::ActivateFogProxy(this);
}

void FogProxy::OnDisable() {
    // Entries whose proxy is already gone are swept out too.
    std::erase_if(registered, [this](const Engine::Ref<FogProxy>& p) { return !p || p.Get() == this; });
    FogManager::DeActivateFogProxy(this);
}

void FogProxy::Update() {
    FogManager::UpdateFogParam(GetTransform().Position());
}

} // namespace BrixFramework
