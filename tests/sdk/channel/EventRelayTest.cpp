/*
 * Checks how the relay treats events with and without a script callback: it caches them, replays
 * them in order, or delivers them inside the send. The tests send events from C++ and read the
 * result from the script's `events` table and the cache count.
 */
#include "ChannelFixture.h"
#include "engine/script/LuaException.h"
#include "sdk/channel/Notify_Pylon_Common.h"
#include "sdk/channel/PylonBaseData.h"

#include <gtest/gtest.h>

class EventRelayTest : public ChannelFixture {
protected:
    static void Send(int number, const std::string& text = "") {
        Notify_Pylon_Common::SendLuaEvent(static_cast<PylonEventType>(number), text);
    }
};

TEST_F(EventRelayTest, CacheKeepsTheFirst21AndReplaysThemInOrder) {
    std::string expected;
    // Of 25 events the first 21 are kept; 22 to 25 are dropped and do not push out older ones.
    for (int i = 1; i <= 25; ++i) {
        Send(i, "t" + std::to_string(i));
        if (i <= 21)
            expected += (i > 1 ? "," : "") + std::to_string(i) + ":t" + std::to_string(i);
    }
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 21u);
    Record();
    EXPECT_EQ(EventText(), expected);
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 0u);
}

TEST_F(EventRelayTest, SetCallbackDeliversAtOnceAndNilReturnsToCaching) {
    Record();
    PylonBaseData bag;
    bag.SetData("k", "v");
    // A bag arrives as its JSON text, and a null bag as empty text, hence "0:".
    Notify_Pylon_Common::SendLuaEvent(PylonEventType::EVENT_SHARE_RESULT, &bag);
    Notify_Pylon_Common::SendLuaEvent(PylonEventType::EVENT_ERROR, nullptr);
    EXPECT_EQ(EventText(), R"(9:{"k":"v"},0:)");
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 0u);

    // An empty function clears the callback, so event 5 waits until Record sets one again.
    Notify_Pylon_Common::SetLuaEventCallback({});
    Send(5, "later");
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 1u);
    lua->DoString("events = {}");
    Record();
    EXPECT_EQ(EventText(), "5:later");
}

TEST_F(EventRelayTest, CallbackErrorReachesTheSender) {
    Notify_Pylon_Common::SetLuaEventCallback(Function("fail"));
    try {
        // The callback runs within Send, so its Lua error unwinds to this try block.
        Send(3);
        FAIL() << "no error";
    } catch (const Engine::LuaException& e) {
        EXPECT_NE(std::string(e.what()).find("callback refused 3"), std::string::npos) << e.what();
    }
}
