#pragma once

#include "sdk/account/UIBase.h"

namespace RillSDK {

// The progress mask: a bare view over its template.
class LinkingDialog {
public:
    static std::shared_ptr<UIBase> GetDialog(Engine::GameObject& go) {
        return UIBase::Create(&go, std::nullopt);
    }
};

} // namespace RillSDK
