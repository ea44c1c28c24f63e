/*
 * Moves three pairs of offsets each frame and writes them to one material, with no call needed to
 * start it. Awake takes the material from the chosen slot and saves the offsets as they stand, and
 * OnDisable copies those saved values back. The offset fields thus serve both as configured start
 * values and as running state, with the table of member pointers tying each to its saved copy.
 */
#include "render/effects/UVScroller.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

#include <array>
#include <utility>

namespace {

// Each current offset with the start offset saved for it.
constexpr std::array<std::pair<float UVScroller::*, float UVScroller::*>, 6> kStartOffsets = {{
    {&UVScroller::timeWentX, &UVScroller::WentX},
    {&UVScroller::timeWentX2, &UVScroller::WentX2},
    {&UVScroller::timeWentX3, &UVScroller::WentX3},
    {&UVScroller::timeWentY, &UVScroller::WentY},
    {&UVScroller::timeWentY2, &UVScroller::WentY2},
    {&UVScroller::timeWentY3, &UVScroller::WentY3},
}};

} // namespace

void UVScroller::Awake() {
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    const std::vector<Engine::Material*> materials =
        renderer != nullptr ? renderer->Materials() : std::vector<Engine::Material*>{};
    // A missing slot leaves the scroller without a material instead of reading past the list.
    if (targetMaterialSlot >= 0 && targetMaterialSlot < static_cast<int>(materials.size())) {
        m = materials[targetMaterialSlot];
    } else {
        Engine::Log::Warning("UVScroller on '" + GetGameObject().Name() + "' has no material slot " +
                             std::to_string(targetMaterialSlot));
    }
    // This must run before the first Update, which overwrites the configured values. It also runs
    // without a material, so OnDisable has valid values to restore.
    for (auto [current, start] : kStartOffsets) {
        this->*start = this->*current;
    }
}

void UVScroller::Update() {
    if (!play) {
        return;
    }
    // With notNeedPause set the scroll follows scaled game time and stops at a time scale of zero;
    // otherwise it runs on unscaled time.
    const float dt = notNeedPause ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
    timeWentX += dt * speedX;
    timeWentY += dt * speedY;
    timeWentX2 += dt * speedX2;
    timeWentY2 += dt * speedY2;
    timeWentX3 += dt * speedX3;
    timeWentY3 += dt * speedY3;
    // The offsets have already advanced by now, so they keep running even while there is no
    // material to show them.
    Engine::Material* mat = m.Get();
    if (mat == nullptr) {
        return;
    }
    mat->SetMainTextureOffset({timeWentX, timeWentY});
    // Asked again every frame, so a shader change on the material is picked up by the next Update.
    hasCutout = mat->HasProperty("_Cutout");
    hasMask = mat->HasProperty("_Mask");
    if (hasCutout) {
        mat->SetTextureOffset("_Cutout", {timeWentX2, timeWentY2});
    }
    if (hasMask) {
        mat->SetTextureOffset("_Mask", {timeWentX3, timeWentY3});
    }
}

// Play is raised again too, so a scroller stopped through that flag runs once it is re-enabled.
// The material is not written here: it shows its last offset until the next Update writes the
// start value plus one frame's step.
void UVScroller::OnDisable() {
    play = true;
    for (auto [current, start] : kStartOffsets) {
        this->*current = this->*start;
    }
}

void UVScroller::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UVScroller") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UVScroller>("UVScroller");
    R::AddField(type, "targetMaterialSlot", &UVScroller::targetMaterialSlot);
    R::AddField(type, "speedY", &UVScroller::speedY);
    R::AddField(type, "speedX", &UVScroller::speedX);
    R::AddField(type, "speedY2", &UVScroller::speedY2);
    R::AddField(type, "speedX2", &UVScroller::speedX2);
    R::AddField(type, "speedY3", &UVScroller::speedY3);
    R::AddField(type, "speedX3", &UVScroller::speedX3);
    R::AddField(type, "timeWentX", &UVScroller::timeWentX);
    R::AddField(type, "timeWentY", &UVScroller::timeWentY);
    R::AddField(type, "timeWentX2", &UVScroller::timeWentX2);
    R::AddField(type, "timeWentY2", &UVScroller::timeWentY2);
    R::AddField(type, "timeWentX3", &UVScroller::timeWentX3);
    R::AddField(type, "timeWentY3", &UVScroller::timeWentY3);
    R::AddField(type, "play", &UVScroller::play);
    R::AddField(type, "notNeedPause", &UVScroller::notNeedPause);
}
