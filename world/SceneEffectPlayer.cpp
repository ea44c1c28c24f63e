/*
 * Switches the player's own object on to play and off to stop.
 */
#include "world/SceneEffectPlayer.h"

#include "engine/core/GameObject.h"

void SceneEffectPlayer::Play() {
    GetGameObject().SetActive(true);
}

void SceneEffectPlayer::Stop() {
    GetGameObject().SetActive(false);
}
