/*
 * Registers a reset callback that clears the rig's main camera.
 */
#include "engine/render/CameraList.h"

#include "engine/core/ResetRegistry.h"

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("CameraList", [] { Engine::CameraList::SetRigMain(nullptr); });

} // namespace
