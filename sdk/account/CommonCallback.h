#pragma once

#include "foundation/web/RillErrorCode.h"
#include "sdk/account/CallbackType.h"
#include "sdk/account/CommonCallbackInfo.h"
#include "sdk/account/ResponseAccountInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace RillSDK {

// The SDK's own handling of a result; its answer decides whether the host hears of it.
template <class T> using DelegateSdkCallback = std::function<bool(RillErrorCode, const std::shared_ptr<T>&)>;
// A host callback.
template <class T> using DelegateUserCallback = std::function<void(RillErrorCode, const std::shared_ptr<T>&)>;
// The asking dialog's follow-up, called in every case.
using DelegateUICommonCallback = std::function<void(CallbackType, RillErrorCode)>;

// A host callback slot holds a callback of one record type.
using UserCallback =
    std::variant<DelegateUserCallback<ResponseAccountInfo>, DelegateUserCallback<CommonCallbackInfo>>;
using UserCallbackMap = std::map<CallbackType, UserCallback>;

// Calls the slot `type` of `dict` when it holds a callback for records of type T.
template <class T>
void CallUserCallback(const UserCallbackMap* dict, CallbackType type, RillErrorCode code,
                      const std::shared_ptr<T>& info) {
    if (dict == nullptr) {
        return;
    }
    auto it = dict->find(type);
    if (it == dict->end()) {
        return;
    }
    if (const auto* callback = std::get_if<DelegateUserCallback<T>>(&it->second); callback && *callback) {
        (*callback)(code, info);
    }
}

// One request's result chain: the SDK callback first, then the host callback when the SDK callback
// answered true (or there is none), then the UI callback whatever happened.
template <class T> class CommonCallback {
public:
    CommonCallback(std::shared_ptr<const UserCallbackMap> callbackDict, CallbackType callbackType,
                   DelegateSdkCallback<ResponseInfo> delegateSdkCallback,
                   DelegateUICommonCallback delegateUICallback)
        : userCallbackDict(std::move(callbackDict)), userCallbackType(callbackType),
          sdkCallback(std::move(delegateSdkCallback)), uiCallback(std::move(delegateUICallback)) {}

    void OnFinish(RillErrorCode code, const std::shared_ptr<T>& info) const {
        const bool tellHost = sdkCallback ? sdkCallback(code, info) : true;
        if (tellHost) {
            CallUserCallback<T>(userCallbackDict.get(), userCallbackType, code, info);
        }
        if (uiCallback) {
            uiCallback(userCallbackType, code);
        }
    }

private:
    std::shared_ptr<const UserCallbackMap> userCallbackDict;
    CallbackType userCallbackType = CallbackType::COMMON;
    DelegateSdkCallback<ResponseInfo> sdkCallback;
    DelegateUICommonCallback uiCallback;
};

template <class T> using CommonCallbackPtr = std::shared_ptr<const CommonCallback<T>>;

} // namespace RillSDK
