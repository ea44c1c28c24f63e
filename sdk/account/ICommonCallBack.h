#pragma once

#include "foundation/web/RillErrorCode.h"

#include <memory>

namespace RillSDK {

// The end of a request: called once with the result code and the result record.
template <class T> class ICommonCallBack {
public:
    virtual ~ICommonCallBack() = default;
    virtual void OnFinish(RillErrorCode code, const std::shared_ptr<T>& info) const = 0;
};

} // namespace RillSDK
