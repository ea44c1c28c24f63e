#pragma once

#include "sdk/RillErrorCode.h"

namespace RillSDK {

template <class T> class ICommonCallBack {
public:
    virtual ~ICommonCallBack() = default;
    virtual void OnFinish(RillErrorCode code, const T& info) = 0;
};

} // namespace RillSDK
