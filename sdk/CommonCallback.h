#pragma once

#include "sdk/CallbackType.h"
#include "sdk/ICommonCallBack.h"
#include "sdk/ResponseInfo.h"
#include "foundation/web/RillErrorCode.h"

#include <any>
#include <functional>
#include <map>
#include <memory>

namespace RillSDK {

// The SDK's own handling of a result; its answer decides whether the host hears of it.
template <class T> using DelegateSdkCallback = std::function<bool(RillErrorCode, const T&)>;
// A host callback.
template <class T> using DelegateUserCallback = std::function<void(RillErrorCode, const T&)>;
// The asking dialog's follow-up.
using DelegateUICommonCallback = std::function<void(CallbackType, RillErrorCode)>;
// Host callback slots; each holds a DelegateUserCallback of its slot's record type.
using UserCallbackDict = std::map<CallbackType, std::any>;

// One request's chain: the SDK callback, then the host callback of the slot when the SDK callback agreed
// and the slot holds a callback for T, then the UI callback whatever happened before.
template <class T> class CommonCallback : public ICommonCallBack<T> {
public:
    // The slot map is shared, so a host callback registered after the request started is still found.
    CommonCallback(std::shared_ptr<const UserCallbackDict> callbackDict, CallbackType callbackType,
                   DelegateSdkCallback<ResponseInfo> delegateSdkCallback,
                   DelegateUICommonCallback delegateUICallback)
        : userCallbackDict(std::move(callbackDict)), userCallbackType(callbackType),
          sdkCallback(std::move(delegateSdkCallback)), uiCallback(std::move(delegateUICallback)) {}

    void OnFinish(RillErrorCode code, const T& info) override {
        const bool tellHost = !sdkCallback || sdkCallback(code, info);
        if (tellHost && userCallbackDict) {
            const auto slot = userCallbackDict->find(userCallbackType);
            if (slot != userCallbackDict->end())
                if (const auto* host = std::any_cast<DelegateUserCallback<T>>(&slot->second); host && *host)
                    (*host)(code, info);
        }
        if (uiCallback)
            uiCallback(userCallbackType, code);
    }

private:
    std::shared_ptr<const UserCallbackDict> userCallbackDict;
    CallbackType userCallbackType = CallbackType::COMMON;
    DelegateSdkCallback<ResponseInfo> sdkCallback;
    DelegateUICommonCallback uiCallback;
};

} // namespace RillSDK
