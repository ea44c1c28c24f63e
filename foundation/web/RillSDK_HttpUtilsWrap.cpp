/*
 * Exposes the HTTP requests to Lua. The wrappers take a Lua function, turn it into a native
 * callback through the HttpUtils adapters and forward the rest of the arguments; Register then
 * places a short and a long wrapper under one script name. ConstructCallback stands apart: it
 * gives scripts a function that can be passed where a delegate is expected. Nothing is stored here
 * between calls.
 */
#include "foundation/web/RillSDK_HttpUtilsWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/DelegateFactory.h"
#include "foundation/web/HttpUtils.h"

namespace {

using Engine::LuaFunction;
using RillSDK::HttpModule;
using RillSDK::HttpUtils;

void Get(std::string url, LuaFunction callback) {
    HttpUtils::Get(std::move(url), HttpUtils::ScriptResponse(std::move(callback)), 1);
}
void GetRetry(std::string url, LuaFunction callback, int retryTimes) {
    HttpUtils::Get(std::move(url), HttpUtils::ScriptResponse(std::move(callback)), retryTimes);
}
void GetToFile(std::string url, LuaFunction callback, std::string filePath) {
    HttpUtils::GetToFile(std::move(url), HttpUtils::ScriptFileResponse(std::move(callback)),
                         std::move(filePath));
}
void GetTextureFromServer(std::string url, LuaFunction callback, int retry, float timeOut) {
    HttpUtils::GetTexture(std::move(url), HttpUtils::ScriptTextureResponse(std::move(callback)), retry,
                          timeOut);
}
// Default arguments do not exist behind a function pointer, so the short script form needs its own
// function; this one leaves the attempts to the default of HttpUtils::Post.
void Post(std::string url, std::string jsonData, LuaFunction callback) {
    HttpUtils::Post(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)));
}
void PostRetry(std::string url, std::string jsonData, LuaFunction callback, int retryTimes) {
    HttpUtils::Post(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)),
                    retryTimes);
}
void Put(std::string url, std::string jsonData, LuaFunction callback) {
    HttpUtils::Put(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)));
}
// Attempts and time-out come together here; the short form takes both from the defaults of
// HttpUtils::Put.
void PutTimed(std::string url, std::string jsonData, LuaFunction callback, int retryTimes, float timeOut) {
    HttpUtils::Put(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)),
                   retryTimes, timeOut);
}
void Delete(std::string url, std::string jsonData, LuaFunction callback) {
    HttpUtils::Delete(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)));
}
void DeleteTimed(std::string url, std::string jsonData, LuaFunction callback, int retryTimes, float timeOut) {
    HttpUtils::Delete(std::move(url), std::move(jsonData), HttpUtils::ScriptResponse(std::move(callback)),
                      retryTimes, timeOut);
}
// The info string becomes an optional that holds a value, even when the string is empty, so
// HttpUtils::PostFile sees text and not "none" from here.
void PostFile(std::string url, std::string filePath, std::string fileField, std::string infoJason,
              LuaFunction callback, int retryTimes) {
    HttpUtils::PostFile(std::move(url), std::move(filePath), std::move(fileField), std::move(infoJason),
                        HttpUtils::ScriptResponse(std::move(callback)), retryTimes);
}

// The function bound to its self table: calls it with the table first.
int CallWithSelf(lua_State* L) {
    // Taken before anything is pushed: it counts the caller's arguments and later marks where the
    // results begin.
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, lua_upvalueindex(2));
    // Copies the arguments above the function and the table. With arguments a and b the stack is
    // a, b, function, table, a, b, and the call consumes the last four.
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, i);
    }
    lua_call(L, n + 1, LUA_MULTRET);
    // The caller's arguments still lie at the bottom, so whatever is above them is a result: two
    // arguments and three results give a top of 5 and a return of 3.
    return lua_gettop(L) - n;
}

} // namespace

int RillSDK_HttpUtilsWrap::ConstructCallback(lua_State* L, const std::type_info& delegateType) {
    return Engine::LuaBindDetail::Guarded(L, [L, &delegateType] {
        DelegateFactory::Require(delegateType);
        if (lua_type(L, 1) != LUA_TFUNCTION) {
            throw Engine::LuaException("bad argument #1 (function expected, got " +
                                       std::string(luaL_typename(L, 1)) + ")");
        }
        // A lone function stands for itself and keeps its identity in comparisons. An explicit nil
        // as second argument makes the top 2 and therefore fails the table check below.
        if (lua_gettop(L) == 1) {
            lua_pushvalue(L, 1);
            return 1;
        }
        if (lua_type(L, 2) != LUA_TTABLE) {
            throw Engine::LuaException("bad argument #2 (table expected, got " +
                                       std::string(luaL_typename(L, 2)) + ")");
        }
        // The push order fixes the upvalues that CallWithSelf reads: function first, table second.
        // The closure keeps both from being collected, and a new closure is made on each call, so
        // two made from the same pair are not equal.
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_pushcclosure(L, &CallWithSelf, 2);
        return 1;
    });
}

void RillSDK_HttpUtilsWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<HttpUtils>("HttpUtils");
    r.Function("New", &LuaNew<HttpUtils, LuaCtor<>>);
    // The forms under one name differ in their number of parameters: two or three for Get, three
    // or four for Post, three or five for Put and Delete.
    r.Function("Get", &LuaOverloads<&Get, &GetRetry>);
    r.Function("GetToFile", &LuaFunctionOf<&GetToFile>);
    r.Function("GetTextureFromServer", &LuaFunctionOf<&GetTextureFromServer>);
    // Bound straight to HttpUtils, so its callback parameter is a native delegate, while
    // GetTextureFromServer takes a Lua function and adapts it.
    r.Function("GetTexture", &LuaFunctionOf<&HttpUtils::GetTexture>);
    r.Function("Post", &LuaOverloads<&Post, &PostRetry>);
    r.Function("Put", &LuaOverloads<&Put, &PutTimed>);
    r.Function("Delete", &LuaOverloads<&Delete, &DeleteTimed>);
    r.Function("GetImageFilePath", &LuaFunctionOf<&HttpUtils::GetImageFilePath>);
    r.Function("PostFile", &LuaFunctionOf<&PostFile>);
    r.EndClass();
}
