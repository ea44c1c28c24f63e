#include "world/FogProxy.h"

#include <algorithm>

namespace BrixFramework {

void FogProxy::OnEnable() {
    registered.emplace_back(this);
}

void FogProxy::OnDisable() {
    std::erase_if(registered, [this](const Engine::Ref<FogProxy>& p) { return !p || p.Get() == this; });
}

} // namespace BrixFramework
