/*
 * Pairs a hash map, which holds each value with its place in a list, with that list of keys. The
 * stored iterator lets Set and TryGet unlink a key without walking the list. Both containers must
 * hold the same keys, so every change updates the two together. TryGet removes what it returns, so
 * a borrowed value goes back into the pool only through another Set.
 */
#pragma once

#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace BrixFramework {

// A pool of reusable values ordered by when they were last set. A hit takes the value out of the cache;
// a set past the capacity discards the least recently set entry.
template <class TKey, class TValue> class LRUCache {
public:
    using CacheOperation = std::function<void(TValue&)>;
    static constexpr int DEFAULT_CAPACITY = 255;

    LRUCache() : LRUCache(DEFAULT_CAPACITY) {}
    // A capacity of 0 or less becomes 255. The capacity is thus at least 1, and DiscardLast,
    // called only above it, always finds a last key.
    explicit LRUCache(int capacity) : _capacity(capacity > 0 ? capacity : DEFAULT_CAPACITY) {
        _dictionary.reserve(static_cast<size_t>(_capacity));
    }

    void Set(const TKey& key, TValue value) {
        auto it = _dictionary.find(key);
        if (it != _dictionary.end()) {
            _linkedList.erase(it->second.second);
            it->second.first = std::move(value);
        } else {
            // The end iterator is a placeholder until the key has been pushed to the front below.
            it = _dictionary.emplace(key, std::make_pair(std::move(value), _linkedList.end())).first;
        }
        _linkedList.push_front(key);
        it->second.second = _linkedList.begin();
        if (_putInOper) {
            _putInOper(it->second.first);
        }
        // With capacity 2, setting A, B and C makes the list C, B, A; 3 exceeds 2, so A is
        // discarded. The put-in callback has already run for C.
        if (static_cast<int>(_linkedList.size()) > _capacity) {
            DiscardLast();
        }
    }

    // Takes the value out of the cache.
    std::optional<TValue> TryGet(const TKey& key) {
        auto it = _dictionary.find(key);
        if (it == _dictionary.end()) {
            return std::nullopt;
        }
        TValue value = std::move(it->second.first);
        _linkedList.erase(it->second.second);
        _dictionary.erase(it);
        // The entry has left both containers by now, so the callback works on the moved-out value.
        if (_takeOutOper) {
            _takeOutOper(value);
        }
        return value;
    }

    // An empty function switches that callback off, since each is tested before use.
    void SetOperation(CacheOperation putIn, CacheOperation takeOut, CacheOperation discard) {
        _putInOper = std::move(putIn);
        _takeOutOper = std::move(takeOut);
        _discardOper = std::move(discard);
    }

    bool ContainsKey(const TKey& key) const { return _dictionary.contains(key); }
    int Count() const { return static_cast<int>(_dictionary.size()); }
    int Capacity() const { return _capacity; }
    // Ignored for 0 or less; a smaller capacity discards from the least recently set end.
    void SetCapacity(int capacity) {
        if (capacity <= 0 || capacity == _capacity) {
            return;
        }
        _capacity = capacity;
        while (static_cast<int>(_linkedList.size()) > _capacity) {
            DiscardLast();
        }
    }

    // Runs the discard callback in the map's unspecified order, not by age.
    void ClearCache() {
        if (_discardOper) {
            for (auto& [key, entry] : _dictionary) {
                _discardOper(entry.first);
            }
        }
        _linkedList.clear();
        _dictionary.clear();
    }

    std::vector<TKey> Keys() const { return {_linkedList.begin(), _linkedList.end()}; }
    // Copies the values in the same order as Keys and leaves the entries in the cache.
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const TKey& key : _linkedList) {
            values.push_back(_dictionary.at(key).first);
        }
        return values;
    }

private:
    void DiscardLast() {
        auto it = _dictionary.find(_linkedList.back());
        _linkedList.pop_back();
        if (it != _dictionary.end()) {
            if (_discardOper) {
                _discardOper(it->second.first);
            }
            _dictionary.erase(it);
        }
    }

    int _capacity;
    std::unordered_map<TKey, std::pair<TValue, typename std::list<TKey>::iterator>> _dictionary;
    // Most recently set first.
    std::list<TKey> _linkedList;
    CacheOperation _putInOper;
    CacheOperation _takeOutOper;
    CacheOperation _discardOper;
};

} // namespace BrixFramework
