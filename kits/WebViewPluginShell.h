#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "kits/JavaCallLog.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Kits {

// The in-game web-view plug-in behind the Java bridge: at most one view per host scene object (by name)
// showing one page. Before the player closes a view from its toolbar the plug-in asks the registered
// handler ("onShouldClose"); a yes hides and destroys the view.
class WebViewPluginShell {
public:
    static constexpr std::string_view ClassName = "com.saltmarch.kits.webview.WebViewPlugin";
    static constexpr std::string_view HandlerInterface =
        "com.saltmarch.kits.webview.WebViewPlugin$ShouldClose";

    struct View {
        std::string host;
        std::string url;
        bool shown = false, alive = true, toolbar = false, toolbarTop = false, spinner = false;
        std::int32_t loads = 0;
        Engine::AndroidJavaObject shouldClose;
    };
    struct Rect {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
    };

    WebViewPluginShell();
    // Registers the Java class; the platform must be Android.
    void Install();
    // The player closes the host's view from its toolbar.
    void CloseFromToolbar(const std::string& host);

    const Rect& ScreenRect() const { return state->screen; }
    // The live view of a host, or null.
    const View* ViewOn(const std::string& host) const;
    const JavaCallLog& Log() const { return state->log; }

private:
    struct State {
        Rect screen;
        std::map<std::string, std::shared_ptr<View>> views;
        JavaCallLog log;
    };
    std::shared_ptr<State> state;
};

} // namespace Kits
