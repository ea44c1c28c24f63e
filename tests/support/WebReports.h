#pragma once

#include "engine/core/Time.h"
#include "foundation/web/HttpModule.h"
#include "foundation/web/WebResourcesHelper.h"
#include "support/FrameworkFixture.h"
#include "support/NetFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// What a request reported, with the frame it came in.
struct Report {
    RillSDK::ResponseCode code;
    std::optional<std::string> text;
    int frame;
};

struct Reports {
    std::vector<Report> list;

    RillSDK::DelegateResponseCallBack Callback() {
        return [this](RillSDK::ResponseCode code, const std::optional<std::string>& text) {
            list.push_back({code, text, Engine::Time::FrameCount()});
        };
    }
    const Report& Only() const {
        EXPECT_EQ(list.size(), 1u);
        return list.front();
    }
};

// The loopback server over the framework's application.
using WebFixture = NetOver<FrameworkFixture>;
