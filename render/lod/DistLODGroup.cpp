/*
 * Switches two lists of renderers by the distance to the main camera. Awake forces level 0 and
 * passes lightmap data on; after that Update triggers a distance check at intervals, and ApplyLOD
 * touches the renderers only when the level changes.
 */
#include "render/lod/DistLODGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraList.h"

#include <algorithm>

namespace BrixFramework {

namespace {

// The rig's camera wins; the engine's main camera is the fallback.
Engine::Camera* MainCamera() {
    if (Engine::Camera* rig = Engine::CameraList::RigMain()) {
        return rig;
    }
    return Engine::Camera::Main();
}

} // namespace

void DistLODGroup::Awake() {
    // No real level equals -1, so the following call cannot take ApplyLOD's early return.
    curLodIndex = -1;
    ApplyLOD(0);
    lastCheckTime = Engine::Time::TimeSinceStart();
    CopyLightMapSettings();
}

void DistLODGroup::CopyLightMapSettings() {
    // Partners are matched by index, so surplus entries in the longer list get no lightmap.
    const size_t n = std::min(LOD0Renderers.size(), LOD1Renderers.size());
    for (size_t i = 0; i < n; ++i) {
        Engine::Renderer* detailed = LOD0Renderers[i].Get();
        Engine::Renderer* simple = LOD1Renderers[i].Get();
        if (detailed == nullptr || simple == nullptr) {
            continue;
        }
        if (copyLightMap != nullptr) {
            copyLightMap(*detailed, *simple);
        }
    }
}

void DistLODGroup::Update() {
    const float now = Engine::Time::TimeSinceStart();
    if (now - lastCheckTime > 0.3f) {
        CheckLOD();
        lastCheckTime = now;
    }
}

void DistLODGroup::CheckLOD() {
    const Engine::Camera* cam = MainCamera();
    if (cam == nullptr) {
        return;
    }
    const Engine::Vector3 d = GetTransform().Position() - cam->GetTransform().Position();
    const float d2 = Engine::Vector3::Dot(d, d);
    // Squared values spare a square root. With limits 30 and 50, a distance of 40 gives 1600,
    // which is not below 900 but below 2500, hence level 1.
    ApplyLOD(d2 < LOD0Distance * LOD0Distance ? 0 : d2 < LOD1Distance * LOD1Distance ? 1 : 2);
}

void DistLODGroup::ApplyLOD(int32_t level) {
    if (level == curLodIndex) {
        return;
    }
    curLodIndex = level;
    for (const auto& r : LOD0Renderers) {
        if (Engine::Renderer* p = r.Get()) {
            p->SetEnabled(level <= 0);
        }
    }
    for (const auto& r : LOD1Renderers) {
        if (Engine::Renderer* p = r.Get()) {
            p->SetEnabled(level == 1);
        }
    }
}

void DistLODGroup::OnValidate() {
    if (LOD0Distance >= LOD1Distance) {
        LOD1Distance = LOD0Distance + 10;
    }
}

} // namespace BrixFramework
