/*
 * Pins down the contracts of the small containers, the record parser and two name-based
 * registries: what they return, what they throw, and in which order entries stay. The containers
 * are local to each test. The Cookie and Event registries are reached through static functions, so
 * their entries persist between calls, and their tests run under the engine fixture.
 */
#include "foundation/Event.h"
#include "foundation/LRUCache.h"
#include "foundation/Pair.h"
#include "foundation/ReadOnlyDictionary.h"
#include "foundation/log/Log.h"
#include "foundation/tables/KeyValueList.h"
#include "foundation/tables/XMemoryParser.h"
#include "foundation/web/Cookie.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Setting a key that exists replaces the value where it stands: b goes from 1 to 3 and stays
// first.
TEST(KeyValueListTest, KeepsInsertionOrderAndUniqueKeys) {
    KeyValueList<std::string, int> list;
    list.Set("b", 1);
    list.Set("a", 2);
    list.Set("b", 3);
    EXPECT_EQ(list.ToString(), "[b:3, a:2]");
    EXPECT_EQ(list.IndexOf("a"), 1);
    EXPECT_EQ(list["b"], 3);
    // Indexing a missing key throws, while TryGetValue reports it with a null pointer.
    EXPECT_THROW(list["c"], std::out_of_range);
    EXPECT_EQ(list.TryGetValue("c"), nullptr);
    // Insert refuses a key that exists instead of moving it, and the list printed below shows that
    // the failed call changed nothing.
    EXPECT_THROW(list.Insert(0, "a", 9), std::invalid_argument);
    list.Insert(0, "c", 4);
    EXPECT_EQ(list.ToString(), "[c:4, b:3, a:2]");
    EXPECT_EQ(list.GetAt(2), 2);
    EXPECT_THROW(list.GetAt(3), std::out_of_range);
    list.Remove("b");
    EXPECT_THROW(list.Remove("b"), std::out_of_range);
    list.RemoveAt(0);
    EXPECT_EQ(list.ToString(), "[a:2]");
    // Contains looks at values, here the 2 stored under a. Add takes a value without a key, which
    // this list rejects.
    EXPECT_TRUE(list.Contains(2));
    EXPECT_THROW(list.Add(5), std::logic_error);

    KeyValueList<int, std::string> numbers({1, 2}, {"x", "y"});
    EXPECT_EQ(numbers.ToString(), "[1:x, 2:y]");
    KeyValueList<int, std::string> other;
    other.Set(2, "old");
    other.Set(9, "z");
    // AddRange works like Set for each entry: key 2 is overwritten in place and key 1 is appended
    // at the end.
    other.AddRange(numbers);
    EXPECT_EQ(other.ToString(), "[2:y, 9:z, 1:x]");
}

TEST(ReadOnlyDictionaryTest, ReflectsTheWrappedMapAndRefusesChanges) {
    auto map = std::make_shared<std::map<std::string, int>>();
    // The view shares the map instead of copying it, so the entry added afterwards is visible
    // through it.
    ReadOnlyDictionary<std::string, int> view(map);
    (*map)["a"] = 1;
    EXPECT_TRUE(view.ContainsKey("a"));
    EXPECT_EQ(view["a"], 1);
    EXPECT_EQ(view.Count(), 1);
    // Caught by hand because the message is checked as well as the type.
    try {
        view.Add("b", 2);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This dictionary is read-only");
    }
    EXPECT_THROW(view.Clear(), std::logic_error);
    EXPECT_EQ(map->size(), 1u);
}

TEST(LRUCacheTest, EvictsTheLeastRecentlySetAndPopsOnHit) {
    BrixFramework::LRUCache<int, std::string> cache(2);
    std::vector<std::string> discarded, taken, put;
    // The callbacks come in the order put, taken, discarded. An entry that leaves through a hit
    // reaches the second, one pushed out or cleared reaches the third.
    cache.SetOperation([&](std::string& v) { put.push_back(v); }, [&](std::string& v) { taken.push_back(v); },
                       [&](std::string& v) { discarded.push_back(v); });
    cache.Set(1, "one");
    cache.Set(2, "two");
    cache.Set(3, "three");
    EXPECT_EQ(discarded, (std::vector<std::string>{"one"}));
    // A hit removes the entry and hands it to the caller, so a second TryGet for the same key
    // finds nothing.
    EXPECT_EQ(cache.TryGet(2), "two");
    EXPECT_EQ(taken, (std::vector<std::string>{"two"}));
    EXPECT_FALSE(cache.ContainsKey(2));
    EXPECT_EQ(cache.Keys(), (std::vector<int>{3}));
    EXPECT_EQ(cache.TryGet(2), std::nullopt);

    // Setting again moves a key to the front.
    cache.Set(4, "four");
    // Only 3 was left before 4 came in, so 4 is now the older one and goes when 5 arrives. The
    // replaced value "three" is not reported as discarded.
    cache.Set(3, "three again");
    cache.Set(5, "five");
    EXPECT_EQ(discarded, (std::vector<std::string>{"one", "four"}));
    cache.SetCapacity(1);
    EXPECT_EQ(discarded.back(), "three again");
    EXPECT_EQ(cache.Count(), 1);
    // A capacity of zero is not taken over here; the cache stays at 1 and keeps its entry.
    cache.SetCapacity(0);
    EXPECT_EQ(cache.Capacity(), 1);
    cache.ClearCache();
    EXPECT_EQ(discarded.back(), "five");
    EXPECT_EQ(cache.Count(), 0);
    // Six calls to Set, six put callbacks: overwriting key 3 counts too.
    EXPECT_EQ(put.size(), 6u);
}

// With 300 entries and room for 255, the first 45 keys, 0 to 44, are pushed out, and 45 is the
// oldest one left.
TEST(LRUCacheTest, CapacityZeroMeansTheDefault) {
    BrixFramework::LRUCache<int, int> cache(0);
    for (int i = 0; i < 300; ++i) {
        cache.Set(i, i);
    }
    EXPECT_EQ(cache.Count(), 255);
    EXPECT_FALSE(cache.ContainsKey(44));
    EXPECT_TRUE(cache.ContainsKey(45));
}

// The buffer holds two records and only the second is filled, so index 1 also proves the offset of
// one record size. Index 2 is the first past the end, and a count of 3 asks for more bytes than
// the buffer has.
TEST(XMemoryParserTest, ReadsRecordsAndAssertsOnTheBound) {
    struct Record {
        int32_t id;
        float value;
    };
    auto bytes = std::make_shared<std::vector<uint8_t>>(sizeof(Record) * 2);
    Record second{7, 1.5f};
    std::memcpy(bytes->data() + sizeof(Record), &second, sizeof second);
    Quern::XMemoryParser<Record> parser(bytes, 2);
    EXPECT_EQ(parser[1].id, 7);
    EXPECT_EQ(parser[1].value, 1.5f);
    EXPECT_THROW(parser[2], Quern::AssertException);
    EXPECT_THROW(parser[-1], Quern::AssertException);
    EXPECT_THROW(Quern::XMemoryParser<Record>(bytes, 3), Quern::AssertException);
    LuaEngine::Pair<int, std::string> pair(1, "a");
    EXPECT_EQ(pair.Second, "a");
}

class RegistryTest : public EngineFixture {};

TEST_F(RegistryTest, CookieRunsHooksAndListeners) {
    using Quernkit::Cookie;
    std::vector<std::string> calls;
    // Listeners are told apart by their shared pointer, so adding or removing needs the same
    // pointer, and a second add or remove throws.
    auto listener = std::make_shared<std::function<void()>>([&] { calls.push_back("listener"); });
    Cookie::AddSetListener("hp", listener);
    EXPECT_THROW(Cookie::AddSetListener("hp", listener), std::logic_error);
    Cookie::Set("hp", 5);
    EXPECT_EQ(std::any_cast<int>(Cookie::Get("hp")), 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"listener"}));
    // The fallback's result is returned but not stored, so the next Get for mp is empty.
    EXPECT_EQ(std::any_cast<int>(Cookie::Get("mp", [] { return std::any(9); })), 9);
    EXPECT_FALSE(Cookie::Get("mp").has_value());

    std::any stored;
    Cookie::Define(
        "gold", [](const std::any& v) { return std::any(v.has_value() ? std::any_cast<int>(v) * 2 : -1); },
        [&](std::string_view, const std::any& v) { stored = v; });
    EXPECT_THROW(Cookie::Define("gold", nullptr, nullptr), std::logic_error);
    Cookie::Set("gold", 4);
    EXPECT_EQ(std::any_cast<int>(stored), 4);
    // With a setter hook in place, Set passes the 4 to the hook and the registry keeps no value.
    // The getter therefore receives an empty any and returns -1, not 8.
    EXPECT_EQ(std::any_cast<int>(Cookie::Get("gold")), -1);

    Cookie::RemoveSetListner("hp", listener);
    EXPECT_THROW(Cookie::RemoveSetListner("hp", listener), std::logic_error);
}

TEST_F(RegistryTest, EventSetsAreByIdentity) {
    using Quernkit::Event;
    // The function inside is empty and is not called; only the identity of the pointer matters
    // here.
    auto cb = std::make_shared<std::function<void(std::span<const std::any>)>>();
    EXPECT_TRUE(Event::Add("e", cb));
    EXPECT_FALSE(Event::Add("e", cb));
    EXPECT_TRUE(Event::Remove("e", cb));
    EXPECT_FALSE(Event::Remove("e", cb));
    Event::Add("e", cb);
    Event::RemoveAll("e");
    EXPECT_TRUE(Event::Callbacks("e").empty());
}

} // namespace
