#pragma once

#include "sdk/channel/PylonBaseData.h"
#include "sdk/channel/PylonEventType.h"

#include <functional>
#include <memory>

// An event of the channel layer with its optional data.
struct PylonEvent {
    explicit PylonEvent(PylonEventType type, std::shared_ptr<PylonBaseData> data = nullptr)
        : evtType(type), evtData(std::move(data)) {}

    PylonEventType evtType;
    std::shared_ptr<PylonBaseData> evtData;
};

using PylonEventDelegate = std::function<void(const PylonEvent&)>;
