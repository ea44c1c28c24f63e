#pragma once

#include "sdk/account/UIBase.h"

#include <functional>
#include <memory>
#include <string>

namespace RillSDK {

// Builds the view of an instantiated dialog template.
using DelegateCreator = std::function<std::shared_ptr<UIBase>(Engine::GameObject&)>;

// A primary dialog's table row: template path, builder and layer.
struct DialogData {
    std::string Path;
    DelegateCreator DialogCreator;
    int Layer = 0;
};

} // namespace RillSDK
