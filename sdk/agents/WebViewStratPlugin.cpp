/*
 * Shows pages in a plug-in view that is found by the name of a host object. The constructor makes
 * the host, Init sets the screen size, and OpenWebView gets the view, loads the page and shows it.
 * ON_CLOSE reaches the scripts by two routes: the plug-in's close handler, and OnHide when the
 * game closes the view.
 */
#include "sdk/agents/WebViewStratPlugin.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaProxy.h"
#include "kits/WebViewPluginShell.h"
#include "scripthost/GameSettingHelper.h"
#include "sdk/agents/WebViewAgent.h"

namespace RillSDK {

namespace {

using Plugin = Kits::WebViewPluginShell;
// Used by both show and hide, so the two take the same time.
constexpr float FadeSeconds = 0.4f;
constexpr std::int32_t NoEdge = 0;

void RaiseClosed() {
    WebViewAgent::SendLuaEvent(static_cast<std::int32_t>(WebViewEventType::ON_CLOSE), 0, "");
}

} // namespace

WebViewStratPlugin::WebViewStratPlugin(std::int32_t no) : WebViewStratBase(no) {
    Engine::GameObject& host = Engine::GameObject::Create("_WebViewHost");
    // The plug-in finds the view by this object's name, so the host has to outlive scene changes.
    Engine::SceneManager::DontDestroyOnLoad(host);
    _container = &host;
}

void WebViewStratPlugin::Init() {
    const Resolution native = GameSettingHelper::GetOrigResolution();
    Engine::AndroidJavaClass(Plugin::ClassName)
        .CallStatic("setScreenRect", 0, 0, native.width, native.height);
}

Engine::AndroidJavaObject WebViewStratPlugin::GetWebView() {
    // The fallback must stay equal to the name given in the constructor, or a lookup would miss
    // the existing view.
    const std::string host = _container ? _container->Name() : "_WebViewHost";
    Engine::AndroidJavaClass plugin(Plugin::ClassName);
    auto view = plugin.CallStatic<Engine::AndroidJavaObject>("findWebView", host);
    if (!view.IsNull())
        return view;
    view = plugin.CallStatic<Engine::AndroidJavaObject>("addWebView", host);
    // Reached only for a new view, so the toolbar, spinner and close handler are set once per
    // view.
    view.Call("setToolbar", true, false, true, false);
    view.Call("setShowSpinnerWhileLoading", true);
    view.Call("setShouldCloseHandler",
              Engine::AndroidJavaProxy::Create(std::string(Plugin::HandlerInterface),
                                               {{"onShouldClose", [](std::span<const Engine::JavaValue>) {
                                                     RaiseClosed();
                                                     return Engine::JavaValue(true);
                                                 }}}));
    return view;
}

void WebViewStratPlugin::OpenWebView(const std::string& url) {
    if (!IsWebAddress(url)) {
        Engine::Log::Error("web view: only http and https addresses are opened");
        return;
    }
    // A refused address returns before this, leaving the page on show untouched. A second open
    // reuses the same view and raises no ON_CLOSE for the earlier page.
    _webView = GetWebView();
    _webView.Call("load", url, false);
    _webView.Call("show", false, NoEdge, FadeSeconds);
    OnShow();
}

void WebViewStratPlugin::CloseWebView() {
    // A handle can be non-null after its view has gone, so the plug-in is asked too.
    if (_webView.IsNull() || !_webView.Call<bool>("isAlive"))
        return;
    OnHide();
    _webView.Call("hide", false, NoEdge, FadeSeconds);
    _webView.Call("destroy");
    // Dropping the handle makes a second close return at the first test.
    _webView = {};
}

void WebViewStratPlugin::OnHide() {
    RaiseClosed();
}

} // namespace RillSDK
