/*
 * Binds WebRequest to Lua under one class name. Most entries point straight at the class's own
 * functions, while small adapters cover creation and text upload. The creating functions return
 * shared pointers, so a script can hold a request as a shared owner.
 */
#include "engine/net/lua/Engine_Networking_WebRequestWrap.h"

#include "engine/net/WebRequest.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

namespace {

using W = WebRequest;

// The script class has no entry for choosing where the body goes, so memory is selected here
// before the script gets the request.
std::shared_ptr<W> New(std::string method, std::string url) {
    auto request = std::make_shared<W>(std::move(method), std::move(url));
    request->SetDownloadToMemory();
    return request;
}
std::shared_ptr<W> Get(std::string url) {
    return W::Get(std::move(url));
}
std::shared_ptr<W> GetTexture(std::string url) {
    return W::GetTexture(std::move(url));
}
// Passes the script's string on unchanged as the upload data.
void SetUploadText(W* self, std::string_view text) {
    self->SetUploadData(text);
}

} // namespace

void Engine_Networking_WebRequestWrap::Register(LuaRegistrar& r) {
    // The entries up to EndClass belong to this class.
    r.BeginClass<W>("WebRequest");
    r.Function("New", &LuaFunctionOf<&New>);
    r.Function("Get", &LuaFunctionOf<&Get>);
    r.Function("GetTexture", &LuaFunctionOf<&GetTexture>);
    r.Function("EscapeURL", &LuaFunctionOf<&W::EscapeURL>);
    r.Function("SetRequestHeader", &LuaFunctionOf<&W::SetRequestHeader>);
    r.Function("GetRequestHeader", &LuaFunctionOf<&W::GetRequestHeader>);
    r.Function("GetResponseHeader", &LuaFunctionOf<&W::GetResponseHeader>);
    r.Function("SetUploadText", &LuaFunctionOf<&SetUploadText>);
    r.Function("SendWebRequest", &LuaFunctionOf<&W::Send>);
    r.Function("Abort", &LuaFunctionOf<&W::Abort>);
    r.Function("Dispose", &LuaFunctionOf<&W::Dispose>);
    // The getter comes first and the setter second; a null setter leaves the property without a
    // way to write it.
    r.Var("url", &LuaGetter<&W::Url>, nullptr);
    r.Var("method", &LuaGetter<&W::Method>, nullptr);
    // The other way round: scripts can set the timeout but have no getter for it.
    r.Var("timeout", nullptr, &LuaSetter<&W::SetTimeout>);
    r.Var("redirectLimit", &LuaGetter<&W::RedirectLimit>, &LuaSetter<&W::SetRedirectLimit>);
    r.Var("isDone", &LuaGetter<&W::IsDone>, nullptr);
    r.Var("responseCode", &LuaGetter<&W::ResponseCode>, nullptr);
    r.Var("error", &LuaGetter<&W::Error>, nullptr);
    r.Var("text", &LuaGetter<&W::Text>, nullptr);
    r.Var("downloadProgress", &LuaGetter<&W::DownloadProgress>, nullptr);
    r.Var("uploadProgress", &LuaGetter<&W::UploadProgress>, nullptr);
    r.EndClass();
}

} // namespace Engine
