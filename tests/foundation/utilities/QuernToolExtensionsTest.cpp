#include "foundation/QuernToolExtensions.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Ext = QuernToolExtensions;
using Ints = std::vector<int>;

TEST(QuernToolExtensionsTest, FirstAndLastTakeAtMostTheCount) {
    const Ints five{1, 2, 3, 4, 5};
    struct Case {
        int num;
        Ints first;
        Ints last;
    };
    const Case cases[] = {
        {0, {}, {}}, {2, {1, 2}, {4, 5}}, {5, five, five}, {9, five, five}, {-1, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ext::QFirst(five, c.num), c.first) << c.num;
        EXPECT_EQ(Ext::QLast(five, c.num), c.last) << c.num;
    }
    EXPECT_EQ(Ext::QLast(Ints{}, 3), Ints{});
}

TEST(QuernToolExtensionsTest, FilterKeepsOrderAndTreatsANullSourceAsEmpty) {
    const Ints items{5, 2, 8, 3, 6};
    EXPECT_EQ(Ext::QFilter<int>(items, [](const int& v) { return v % 2 == 0; }), (Ints{2, 8, 6}));
    EXPECT_EQ(Ext::QFilter<int>(static_cast<const Ints*>(nullptr), [](const int&) { return true; }), Ints{});
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    const auto odd =
        Ext::QFilter<std::string, int>(map, [](const std::string&, const int& v) { return v % 2 == 1; });
    EXPECT_EQ(odd, (std::map<std::string, int>{{"a", 1}, {"c", 3}}));
}

TEST(QuernToolExtensionsTest, UnionJoinContainsAndDefaults) {
    EXPECT_EQ(Ext::QUnion(Ints{1, 2, 2, 3}, Ints{3, 4, 1}), (Ints{1, 2, 3, 4}));
    const auto sameParity = [](int a, int b) { return a % 2 == b % 2; };
    EXPECT_EQ(Ext::QUnion(Ints{1, 3}, Ints{5, 2, 4}, sameParity), (Ints{1, 2}));
    EXPECT_EQ(Ext::QJoin(Ints{1, 2, 3}, ", "), "1, 2, 3");
    EXPECT_EQ(Ext::QJoin(std::vector<std::string>{}, ","), "");
    EXPECT_TRUE(Ext::QContains(Ints{1, 2}, 2));
    EXPECT_FALSE(Ext::QContains(Ints{}, 2));
    EXPECT_EQ(Ext::QFirstOrDefault(Ints{7, 8}), 7);
    EXPECT_EQ(Ext::QLastOrDefault(Ints{7, 8}), 8);
    EXPECT_EQ(Ext::QFirstOrDefault(Ints{}), std::nullopt);
    EXPECT_EQ(Ext::QToList(std::set<int>{3, 1, 2}), (Ints{1, 2, 3}));
    const std::map<std::string, std::string, std::less<>> texts{{"tipTitle", "T"}};
    EXPECT_EQ(Ext::GetValue(texts, "tipTitle", "x"), "T");
    EXPECT_EQ(Ext::GetValue(texts, "missing", "x"), "x");
    EXPECT_EQ(Ext::GetValue(texts, "missing"), "");
}

TEST(QuernToolExtensionsTest, AddRangeIsTrueOnlyWhenEveryItemWasNew) {
    std::set<int> set{1};
    EXPECT_TRUE(Ext::AddRange(set, Ints{2, 3}));
    EXPECT_FALSE(Ext::AddRange(set, Ints{4, 3, 5}));
    EXPECT_EQ(set, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(QuernToolExtensionsTest, ShuffleKeepsTheItemsAndReachesEveryOrder) {
    Ints one{42};
    Ext::Shuffle(one);
    EXPECT_EQ(one, Ints{42});
    Engine::Random::InitState(7);
    std::set<Ints> orders;
    for (int i = 0; i < 300; ++i) {
        Ints list{1, 2, 3};
        Ext::Shuffle(list);
        Ints sorted = list;
        std::ranges::sort(sorted);
        ASSERT_EQ(sorted, (Ints{1, 2, 3}));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);
}

} // namespace
