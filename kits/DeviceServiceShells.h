#pragma once

#include "kits/CrashReportShell.h"
#include "kits/LocalNotificationShell.h"
#include "kits/PushHelperShell.h"

namespace Kits {

// The device services of the simulated Android profile, each behind the Java bridge.
struct DeviceServiceShells {
    LocalNotificationShell notifications;
    PushHelperShell push;
    CrashReportShell crash;

    // Registers every Java class; the platform must be Android.
    void Install() {
        notifications.Install();
        push.Install();
        crash.Install();
    }
};

} // namespace Kits
