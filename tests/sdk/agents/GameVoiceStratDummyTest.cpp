#include "sdk/agents/GameVoiceStratDummy.h"

#include <gtest/gtest.h>

// The dummy's voice folder drops empty segments and segments with CJK ideographs, and keeps a leading "/"
// so the folder stays where the persistent data folder is.
TEST(GameVoiceStratDummyTest, ParentPathDropsIdeographSegmentsAndKeepsTheRoot) {
    const struct {
        const char* persistent;
        const char* expected;
    } cases[] = {
        {"C:/Users/用户/AppData/Game", "C:/Users/AppData/Game/GameVoice/"},
        {"/data/app", "/data/app/GameVoice/"},
        {"/data//游戏x/files/", "/data/files/GameVoice/"},
        {"/home/é/ｘ", "/home/é/ｘ/GameVoice/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RillSDK::GameVoiceStratDummy::ParentPathOf(c.persistent), c.expected) << c.persistent;
}
