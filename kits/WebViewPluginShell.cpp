/*
 * Keeps web views as plain records and lets Java calls change them. Calls on the plug-in itself
 * find or add a view by host name and answer with a Java object that carries a shared pointer to
 * the record; calls on that object recover the record from it. Destroying a view only clears its
 * alive flag, so its entry stays in the map and each lookup has to test the flag.
 */
#include "kits/WebViewPluginShell.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaInstance.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

namespace Kits {

using Engine::JavaValue;
using Args = std::span<const JavaValue>;

WebViewPluginShell::WebViewPluginShell() : state(std::make_shared<State>()) {}

void WebViewPluginShell::Install() {
    Engine::JavaClassDefinition plugin;
    AddShellMethod<State>(plugin, state, "setScreenRect", [](State& s, Args a, std::string_view m) {
        s.screen = {JavaArg<std::int32_t>(a, 0, m), JavaArg<std::int32_t>(a, 1, m),
                    JavaArg<std::int32_t>(a, 2, m), JavaArg<std::int32_t>(a, 3, m)};
        return JavaValue();
    });
    // Each call makes a new Java object around the same view, so two lookups of one host give
    // separate objects with common state. The shared pointer keeps the record valid after its map
    // entry is replaced.
    auto handle = [](const std::shared_ptr<View>& view) {
        return JavaValue(std::make_shared<Engine::JavaInstance>(Engine::JavaInstance{
            std::string(ClassName), Engine::JavaBridge::FindClass(ClassName), std::any(view)}));
    };
    AddShellMethod<State>(plugin, state, "findWebView", [handle](State& s, Args a, std::string_view m) {
        const auto found = s.views.find(JavaArg<std::string>(a, 0, m));
        return found == s.views.end() || !found->second->alive ? JavaValue() : handle(found->second);
    });
    AddShellMethod<State>(plugin, state, "addWebView", [handle](State& s, Args a, std::string_view m) {
        auto view = std::make_shared<View>();
        view->host = JavaArg<std::string>(a, 0, m);
        // Replaces any earlier entry of this host; lookups by host then reach only the new view.
        s.views[view->host] = view;
        return handle(view);
    });

    // Adds a method that acts on one view. The weak pointer keeps the registered class from
    // holding the state, so a call made after the state has gone throws.
    auto method = [&, weak = std::weak_ptr<State>(state)](
                      std::string name, std::function<JavaValue(View&, Args, std::string_view)> body) {
        plugin.methods.emplace(name, [weak, name, body](Engine::JavaInstance& self, Args a) {
            const auto s = weak.lock();
            if (!s)
                throw Engine::JavaException("the web-view plug-in is gone");
            // Logged before the alive test, so calls refused on a destroyed view appear in the log
            // too.
            s->log.Add(name, a);
            View& view = *std::any_cast<std::shared_ptr<View>&>(self.state);
            // Only isAlive may be asked of a destroyed view; even a second destroy throws.
            if (!view.alive && name != "isAlive")
                throw Engine::JavaException(name + " on a destroyed web view");
            return body(view, a, name);
        });
    };
    method("setToolbar", [](View& v, Args a, std::string_view m) {
        v.toolbar = JavaArg<bool>(a, 0, m);
        JavaArg<bool>(a, 1, m);
        v.toolbarTop = JavaArg<bool>(a, 2, m);
        JavaArg<bool>(a, 3, m);
        return JavaValue();
    });
    method("setShowSpinnerWhileLoading", [](View& v, Args a, std::string_view m) {
        v.spinner = JavaArg<bool>(a, 0, m);
        return JavaValue();
    });
    method("setShouldCloseHandler", [](View& v, Args a, std::string_view m) {
        v.shouldClose = Engine::AndroidJavaObject(JavaArg<Engine::JavaObjectHandle>(a, 0, m));
        return JavaValue();
    });
    method("load", [](View& v, Args a, std::string_view m) {
        v.url = JavaArg<std::string>(a, 0, m);
        JavaArg<bool>(a, 1, m);
        ++v.loads;
        return JavaValue();
    });
    for (const char* name : {"show", "hide"}) {
        method(name, [shown = std::string_view(name) == "show"](View& v, Args a, std::string_view m) {
            JavaArg<bool>(a, 0, m);
            JavaArg<std::int32_t>(a, 1, m);
            JavaArg<float>(a, 2, m);
            v.shown = shown;
            return JavaValue();
        });
    }
    method("destroy", [](View& v, Args, std::string_view) {
        v.alive = false;
        v.shown = false;
        return JavaValue();
    });
    method("isAlive", [](View& v, Args, std::string_view) { return JavaValue(v.alive); });
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(plugin));
}

void WebViewPluginShell::CloseFromToolbar(const std::string& host) {
    const auto found = state->views.find(host);
    if (found == state->views.end() || !found->second->alive || found->second->shouldClose.IsNull())
        return;
    // A copy of the pointer is held because the handler may add a new view for this host, which
    // replaces the map entry. The answer then still applies to the view that was asked about.
    std::shared_ptr<View> view = found->second;
    auto self = std::make_shared<Engine::JavaInstance>(Engine::JavaInstance{
        std::string(ClassName), Engine::JavaBridge::FindClass(ClassName), std::any(view)});
    if (view->shouldClose.Call<bool>("onShouldClose", Engine::AndroidJavaObject(self))) {
        view->shown = false;
        view->alive = false;
    }
}

const WebViewPluginShell::View* WebViewPluginShell::ViewOn(const std::string& host) const {
    const auto found = state->views.find(host);
    // The pointer does not own the view; it should not be kept across an addWebView for the same
    // host.
    return found == state->views.end() || !found->second->alive ? nullptr : found->second.get();
}

} // namespace Kits
