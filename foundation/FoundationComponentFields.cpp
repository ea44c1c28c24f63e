/*
 * Runs the field registrations in a fixed order, the six engine groups first, then the joystick
 * and the localised text. FoundationScriptBindings::Bind calls it before building the delegate
 * list and the script modules, so a new component's registration belongs in this sequence.
 */
#include "foundation/FoundationComponentFields.h"

#include "engine/anim/AnimFieldRegistration.h"
#include "engine/audio/AudioFieldRegistration.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/ui/UIFieldRegistration.h"
#include "foundation/i18n/LocallizationText.h"
#include "kits/touch/Joystick.h"

namespace Quern {

void FoundationComponentFields::Register() {
    Engine::UIFieldRegistration::Register();
    Engine::RenderFieldRegistration::Register();
    Engine::AnimFieldRegistration::Register();
    Engine::PhysicsFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    Engine::AudioFieldRegistration::Register();
    Joystick::RegisterFields();
    LocallizationText::RegisterFields();
}

} // namespace Quern
