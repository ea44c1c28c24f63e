#pragma once

#include "foundation/web/RillErrorCode.h"
#include "sdk/account/CallbackType.h"
#include "sdk/account/ICommonCallBack.h"
#include "sdk/account/ResponseInfo.h"

#include <any>
#include <functional>
#include <map>
#include <memory>

namespace RillSDK {

// The SDK's own handling of a result; its answer decides whether the host hears of it.
template <class T> using DelegateSdkCallback = std::function<bool(RillErrorCode, const std::shared_ptr<T>&)>;
// A host callback.
template <class T> using DelegateUserCallback = std::function<void(RillErrorCode, const std::shared_ptr<T>&)>;
// The asking dialog's follow-up, called in every case.
using DelegateUICommonCallback = std::function<void(CallbackType, RillErrorCode)>;

// Host callback slots; each holds a DelegateUserCallback of its slot's record type.
using UserCallbackMap = std::map<CallbackType, std::any>;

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
    if (const auto* callback = std::any_cast<DelegateUserCallback<T>>(&it->second); callback && *callback) {
        (*callback)(code, info);
    }
}

// One request's result chain: the SDK callback first, then the host callback when the SDK callback
// answered true (or there is none), then the UI callback whatever happened.
template <class T> class CommonCallback : public ICommonCallBack<T> {
public:
    // The slot map is shared, so a host callback registered after the request started is still found.
    CommonCallback(std::shared_ptr<const UserCallbackMap> callbackDict, CallbackType callbackType,
                   DelegateSdkCallback<ResponseInfo> delegateSdkCallback,
                   DelegateUICommonCallback delegateUICallback)
        : userCallbackDict(std::move(callbackDict)), userCallbackType(callbackType),
          sdkCallback(std::move(delegateSdkCallback)), uiCallback(std::move(delegateUICallback)) {}

    void OnFinish(RillErrorCode code, const std::shared_ptr<T>& info) const override {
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
