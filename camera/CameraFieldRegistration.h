#pragma once

namespace BrixFramework {

// Template types of the camera node templates: the follow camera and the look-at constraint.
class CameraFieldRegistration {
public:
    static void Register();
};

} // namespace BrixFramework
