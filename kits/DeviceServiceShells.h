#pragma once

#include "kits/CrashReportShell.h"
#include "kits/LocalNotificationShell.h"
#include "kits/PushHelperShell.h"
#include "kits/SocialShareShell.h"
#include "kits/VoiceSdkShell.h"
#include "kits/WebViewPluginShell.h"

namespace Kits {

// The device services of the simulated Android profile, each behind the Java bridge.
struct DeviceServiceShells {
    LocalNotificationShell notifications;
    PushHelperShell push;
    CrashReportShell crash;
    VoiceSdkShell voice;
    SocialShareShell share;
    WebViewPluginShell webView;

    // Registers every Java class; the platform must be Android.
    void Install() {
        notifications.Install();
        push.Install();
        crash.Install();
        voice.Install();
        share.Install();
        webView.Install();
    }
};

} // namespace Kits
