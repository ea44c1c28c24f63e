/*
 * Filters, cuts, merges, joins and searches containers without a loop at the call site. Most
 * helpers leave their source alone and return copies, so a result stays valid after the source is
 * gone; AddRange and Shuffle instead change the container passed in. The class holds no data, and
 * only Shuffle depends on outside state, the engine's random source.
 */
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sequence helpers. A pointer source may be null: it then counts as empty.
class QuernToolExtensions {
public:
    // T is deduced from the test as well as from the source, so a bare lambda needs it spelled
    // out, as in QFilter<int>(numbers, lambda). An empty std::function throws
    // std::bad_function_call at the first item.
    template <class T> using QFilterAction = std::function<bool(const T&)>;
    template <class K, class V> using QFilterPairAction = std::function<bool(const K&, const V&)>;

    template <class T>
    static std::vector<T> QFilter(const std::vector<T>* source, const QFilterAction<T>& test) {
        std::vector<T> out;
        if (source != nullptr) {
            std::ranges::copy_if(*source, std::back_inserter(out), test);
        }
        return out;
    }
    template <class T>
    static std::vector<T> QFilter(const std::vector<T>& source, const QFilterAction<T>& test) {
        return QFilter(&source, test);
    }
    // Entries are copied into a new map whose comparator is default-constructed, not taken from
    // the source.
    template <class K, class V, class C>
    static std::map<K, V, C> QFilter(const std::map<K, V, C>& source, const QFilterPairAction<K, V>& test) {
        std::map<K, V, C> out;
        for (const auto& [key, value] : source) {
            if (test(key, value)) {
                out.emplace(key, value);
            }
        }
        return out;
    }

    // The first `num` items (all of them when there are fewer).
    template <class T> static std::vector<T> QFirst(const std::vector<T>& source, int num) {
        // Clamping keeps the iterator arithmetic inside the vector: with 4 items, -3 becomes 0 and
        // gives an empty result, and 10 becomes 4.
        const auto n = std::clamp<std::ptrdiff_t>(num, 0, std::ssize(source));
        return {source.begin(), source.begin() + n};
    }
    // The last `num` items (all of them when there are fewer).
    template <class T> static std::vector<T> QLast(const std::vector<T>& source, int num) {
        // With 5 items and `num` 2 the copy starts at index 3, so the items keep their order.
        const auto n = std::clamp<std::ptrdiff_t>(num, 0, std::ssize(source));
        return {source.end() - n, source.end()};
    }

    template <std::ranges::input_range R> static auto QToList(const R& source) {
        return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(source),
                                                          std::ranges::end(source));
    }
    template <std::ranges::input_range R> static auto QToArray(const R& source) { return QToList(source); }

    // Items of `first` then `second`, each kept only when no item taken before equals it under `equal`.
    template <class T, class Eq = std::equal_to<T>>
    static std::vector<T> QUnion(const std::vector<T>& first, const std::vector<T>& second, Eq equal = {}) {
        // Each item is compared with all those kept so far, which needs neither hashing nor
        // ordering but grows quadratically. Repeats inside one source go too: {1, 1, 2} and {2, 3}
        // give {1, 2, 3}.
        std::vector<T> out;
        auto take = [&](const T& item) {
            if (std::ranges::none_of(out, [&](const T& kept) { return equal(kept, item); })) {
                out.push_back(item);
            }
        };
        // The order of these two passes decides which of two equal items is kept: the one from
        // `first`.
        std::ranges::for_each(first, take);
        std::ranges::for_each(second, take);
        return out;
    }

    template <std::ranges::input_range R>
    static std::string QJoin(const R& source, std::string_view separator) {
        std::ostringstream out;
        // A flag marks the first item, so the range needs no size or index. {1, 2, 3} with "-"
        // gives "1-2-3", and an empty source gives an empty string.
        bool firstItem = true;
        for (const auto& item : source) {
            if (!firstItem) {
                out << separator;
            }
            out << item;
            firstItem = false;
        }
        return out.str();
    }

    // An empty source gives std::nullopt, so a caller can tell it from a first item that equals
    // T's default.
    template <class T> static std::optional<T> QFirstOrDefault(const std::vector<T>& source) {
        return source.empty() ? std::nullopt : std::optional<T>(source.front());
    }
    template <class T> static std::optional<T> QLastOrDefault(const std::vector<T>& source) {
        return source.empty() ? std::nullopt : std::optional<T>(source.back());
    }

    template <std::ranges::input_range R, class V> static bool QContains(const R& source, const V& value) {
        return std::ranges::find(source, value) != std::ranges::end(source);
    }

    template <class M, class K>
    static typename M::mapped_type GetValue(const M& map, const K& key,
                                            typename M::mapped_type fallback = {}) {
        const auto it = map.find(key);
        return it == map.end() ? std::move(fallback) : it->second;
    }

    // True only when every item was new to the set.
    template <class S, std::ranges::input_range R> static bool AddRange(S& set, const R& items) {
        bool allNew = true;
        for (const auto& item : items) {
            // The insert must stay to the left of &&. On the right it would be skipped once allNew
            // is false: adding {1, 2} to a set holding 1 returns false but still inserts 2.
            allNew = set.insert(item).second && allNew;
        }
        return allNew;
    }

    // In-place Fisher-Yates shuffle on the engine's random source.
    template <class T> static void Shuffle(std::vector<T>& list) {
        // Runs from the back, filling slot n - 1 in each pass. Lists with fewer than two items
        // draw no random number.
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            std::swap(list[n - 1], list[Engine::Random::Range(0, n)]);
        }
    }
};
