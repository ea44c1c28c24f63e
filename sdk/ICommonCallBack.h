/*
 * Interface for receiving a request's error code together with its result of type T.
 */
#pragma once

#include "foundation/web/RillErrorCode.h"

namespace RillSDK {

template <class T> class ICommonCallBack {
public:
    virtual ~ICommonCallBack() = default;
    virtual void OnFinish(RillErrorCode code, const T& info) = 0;
};

} // namespace RillSDK
