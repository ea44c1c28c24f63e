/*
 * Switches the depth mode of the camera on the same object to Depth on enabling and to None on
 * disabling, whatever it was before.
 */
#include "render/depth/EnableDepthTexture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void EnableDepthTexture::OnEnable() {
    if (auto* cam = GetGameObject().GetComponent<Engine::Camera>()) {
        cam->depthTextureMode = static_cast<int>(Engine::DepthTextureMode::Depth);
    }
}

void EnableDepthTexture::OnDisable() {
    if (auto* cam = GetGameObject().GetComponent<Engine::Camera>()) {
        cam->depthTextureMode = static_cast<int>(Engine::DepthTextureMode::None);
    }
}
