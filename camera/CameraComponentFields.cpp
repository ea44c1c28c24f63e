/*
 * Registers component fields in one call: the widgets' first, then the camera rig's, then those of
 * the remaining camera components.
 */
#include "camera/CameraComponentFields.h"

#include "camera/CameraFieldRegistration.h"
#include "camera/CameraGroup.h"
#include "widgets/WidgetsComponentFields.h"

namespace Quern {

void CameraComponentFields::Register() {
    WidgetsComponentFields::Register();
    BrixFramework::CameraGroup::RegisterFields();
    BrixFramework::CameraFieldRegistration::Register();
}

} // namespace Quern
