/*
 * Puts the client's static configuration into its starting state and answers mode questions from
 * the stored preferences. StaticInit sets the switches, then resolves the layer numbers, and is
 * also registered as the reset action.
 */
#include "foundation/settings/GameConst.h"

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ResetRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/log/Debug.h"

namespace LuaEngine {

// The package's read-only asset folder, as the desktop and Android players name it.
const std::string GameConst::AssetDir = "StreamingAssets";

void GameConst::StaticInit() {
    AppName = "Brix";
    // Must come first, as the next two lines depend on it: a debug build gets log level 1 and 60
    // frames, any other build 3 and 30.
    IsPublishVersion = !Debug::isDebugBuild();
    CurLogLevel = IsPublishVersion ? 3 : 1;
    GameFrameRate = IsPublishVersion ? 30 : 60;
    LuaBundleMode = LuaByteMode = UpdateMode = ParseUseFile = true;
    ForceIntranet = false;
    HeadCodePatchEnable = true;
    LuaHeadCode.clear();
    RemoteBaseMode = true;
    PatchSPMark.clear();
    PatchPostfix.clear();
    PatchSerMark.clear();
    NewLineDelimiters = {"\n", "\r\n"};

    using Engine::LayerMask;
    // Names such as "UIHide" and "Ground" are assigned by GameLayers::Apply, which has to run
    // earlier.
    DefaultLayer = LayerMask::NameToLayer("Default");
    WaterLayer = LayerMask::NameToLayer("Water");
    UILayer = LayerMask::NameToLayer("UI");
    UIHideLayer = LayerMask::NameToLayer("UIHide");
    GroundLayer = LayerMask::NameToLayer("Ground");
    PlayerLayer = LayerMask::NameToLayer("Player");
    EffectLayer = LayerMask::NameToLayer("Effect");
    TriggerLayer = LayerMask::NameToLayer("Trigger");
    NPCLayer = LayerMask::NameToLayer("NPC");
    Player2Layer = LayerMask::NameToLayer("Player2");
    Effect2Layer = LayerMask::NameToLayer("Effect2");
    toIdleAnimatorHash = Engine::Animator::StringToHash("toIdle");
}

// A missing key reads as 0, so update mode is off until a nonzero value is stored.
bool GameConst::IsUpdateMode() {
    return Engine::PlayerPrefs::GetInt(UpdateModeStr, 0) != 0 && HeadCodePatchEnable;
}

// Here 0 means yes: a missing key gives true, and a stored 1 turns bundle mode off.
bool GameConst::IsLuaBundleMode() {
    return Engine::PlayerPrefs::GetInt(LuaBundleModeStr, 0) == 0;
}

bool GameConst::IsLoadFromBundle() {
    return Engine::PlayerPrefs::GetInt(LoadOriginalPrefab, 0) == 0;
}

} // namespace LuaEngine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("LuaEngine::GameConst", [] { LuaEngine::GameConst::StaticInit(); });

} // namespace
