#include "engine/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Engine::Event;

TEST(EventTest, HandlersRunInOrderAndRemoveByIdOnly) {
    Event<int> e;
    std::string log;
    const int a = e.Add([&](int v) { log += "a" + std::to_string(v); });
    e.Add([&](int v) { log += "b" + std::to_string(v); });
    e.Invoke(1);
    EXPECT_EQ(log, "a1b1");
    EXPECT_FALSE(e.Remove(0));
    EXPECT_FALSE(e.Remove(99));
    EXPECT_TRUE(e.Remove(a));
    EXPECT_FALSE(e.Remove(a));
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, "b2");
    EXPECT_EQ(e.Count(), 1u);
}

// Changes made by handlers while the event is raised: added ones wait for the next raise, removed ones
// (themselves, later ones, ones added meanwhile) are not called again, and nested raises see the same rule.
TEST(EventTest, ReentrantAddRemoveClearAndRaise) {
    Event<> e;
    std::string log;
    int self = 0, later = 0, added = 0, depth = 0;
    self = e.Add([&] {
        log += "s";
        e.Remove(self);
        added = e.Add([&] { log += "n"; });
    });
    e.Add([&] {
        log += "m";
        e.Remove(later);
        if (depth++ == 0) {
            e.Invoke(); // nested: "s" is gone, "l" is gone, "n" waits
        }
    });
    later = e.Add([&] { log += "l"; });
    EXPECT_EQ(e.Count(), 3u);
    e.Invoke();
    EXPECT_EQ(log, "smm");
    EXPECT_EQ(e.Count(), 2u);
    log.clear();
    e.Invoke();
    EXPECT_EQ(log, "mn");

    // Removing a handler added during the same raise, and clearing from inside a handler.
    Event<> f;
    log.clear();
    f.Add([&] {
        const int id = f.Add([&] { log += "x"; });
        EXPECT_TRUE(f.Remove(id));
        f.Clear();
        log += "c";
        EXPECT_FALSE(f.HasHandlers());
    });
    f.Add([&] { log += "y"; });
    f.Invoke();
    f.Invoke();
    EXPECT_EQ(log, "c");
    EXPECT_EQ(f.Count(), 0u);
}

TEST(EventTest, HandlerMayDestroyTheEvent) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    e->Add([&] {
        ++calls;
        e.reset();
    });
    e->Add([&] { ++calls; });
    e->Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e, nullptr);
}

TEST(EventTest, CopiesTakeLiveHandlers) {
    Event<int> e;
    int sum = 0;
    const int gone = e.Add([&](int v) { sum += v; });
    e.Add([&](int v) { sum += 10 * v; });
    Event<int> copy;
    e.Add([&](int) {
        e.Remove(gone);
        copy = e;
    });
    e.Invoke(1);
    sum = 0;
    copy.Invoke(1);
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(copy.Count(), 2u);
}

} // namespace
