#include "camera/CameraComponentFields.h"

#include "camera/CameraFieldRegistration.h"
#include "camera/CameraGroup.h"

namespace Quern {

void CameraComponentFields::Register() {
    BrixFramework::CameraGroup::RegisterFields();
    BrixFramework::CameraFieldRegistration::Register();
}

} // namespace Quern
