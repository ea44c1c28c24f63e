/*
 * Scrolls up to three texture offsets on one material by speed times frame time. Awake looks the
 * material up by index and notes which optional textures it has; Update then stays idle until
 * TurnOn loads the start offsets and raises the playing flag. A layer with zero speed is not
 * written, so its start offset alone does not reach the material.
 */
#include "render/effects/UVScroll.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void UVScroll::Awake() {
    isPlaying = false;
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    // Leaving early keeps _mat empty, and Update then returns at once even after TurnOn.
    if (renderer == nullptr) {
        return;
    }
    const std::vector<Engine::Material*> materials = renderer->Materials();
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size()) ||
        materials[materialIndex] == nullptr) {
        return;
    }
    _mat = materials[materialIndex];
    hasCutout = _mat->HasProperty("_Cutout");
    hasMask = _mat->HasProperty("_Mask");
}

void UVScroll::TurnOn() {
    _curMaintexOffset = maintexOffset;
    _curCutoutOffset = cutoutOffset;
    _curMaskOffset = maskOffset;
    isPlaying = true;
}

void UVScroll::Update() {
    Engine::Material* mat = _mat.Get();
    if (!isPlaying || mat == nullptr) {
        return;
    }
    // Unscaled time keeps the scroll moving while the game is paused or slowed. With a speed of
    // 0.5 and a frame of 0.02 s, an offset grows by 0.01.
    const float dt = ignoreTimescale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    const Engine::Vector2 zero;
    if (maintexSpeed != zero) {
        _curMaintexOffset += maintexSpeed * dt;
        mat->SetMainTextureOffset({_curMaintexOffset.x, _curMaintexOffset.y});
    }
    if (cutoutSpeed != zero && hasCutout) {
        _curCutoutOffset += cutoutSpeed * dt;
        mat->SetTextureOffset("_Cutout", {_curCutoutOffset.x, _curCutoutOffset.y});
    }
    if (maskSpeed != zero && hasMask) {
        _curMaskOffset += maskSpeed * dt;
        mat->SetTextureOffset("_Mask", {_curMaskOffset.x, _curMaskOffset.y});
    }
}

void UVScroll::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // A repeated call ends here, so the type and its fields are not added twice.
    if (R::Find("UVScroll") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UVScroll>("UVScroll");
    R::AddField(type, "materialIndex", &UVScroll::materialIndex);
    R::AddField(type, "maintexSpeed", &UVScroll::maintexSpeed);
    R::AddField(type, "maintexOffset", &UVScroll::maintexOffset);
    R::AddField(type, "cutoutSpeed", &UVScroll::cutoutSpeed);
    R::AddField(type, "cutoutOffset", &UVScroll::cutoutOffset);
    R::AddField(type, "maskSpeed", &UVScroll::maskSpeed);
    R::AddField(type, "maskOffset", &UVScroll::maskOffset);
    R::AddField(type, "ignoreTimescale", &UVScroll::ignoreTimescale);
}
