#include "bindings/ProjectSettings.h"

#include "camera/CameraComponentFields.h"
#include "engine/anim/AnimFieldRegistration.h"
#include "engine/audio/AudioFieldRegistration.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/ui/UIFieldRegistration.h"
#include "entity/EntityComponentFields.h"
#include "foundation/FoundationComponentFields.h"
#include "kits/touch/Joystick.h"
#include "render/RenderComponentFields.h"
#include "ui/UIComponentFields.h"
#include "widgets/WidgetsComponentFields.h"
#include "world/WorldComponentFields.h"

void ProjectSettings::Apply() {
    using Engine::LayerMask;
    LayerMask::SetLayerName(8, "UIHide");
    LayerMask::SetLayerName(9, "Ground");
    LayerMask::SetLayerName(10, "Player");
    LayerMask::SetLayerName(11, "Effect");
    LayerMask::SetLayerName(12, "Trigger");
    LayerMask::SetLayerName(13, "NPC");
    LayerMask::SetLayerName(14, "Player2");
    LayerMask::SetLayerName(15, "Effect2");
    LayerMask::SetLayerName(16, "DistortionFX");
    LayerMask::SetLayerName(17, "UIBg");
    RegisterComponentFields();
}

void ProjectSettings::RegisterComponentFields() {
    Engine::UIFieldRegistration::Register();
    Engine::RenderFieldRegistration::Register();
    Engine::AnimFieldRegistration::Register();
    Engine::PhysicsFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    Engine::AudioFieldRegistration::Register();
    Joystick::RegisterFields();
    // The subsystems bottom up.
    Quern::FoundationComponentFields::Register();
    Quern::RenderComponentFields::Register();
    Quern::UIComponentFields::Register();
    Quern::WidgetsComponentFields::Register();
    Quern::CameraComponentFields::Register();
    Quern::EntityComponentFields::Register();
    Quern::WorldComponentFields::Register();
}
