#pragma once

#include "engine/core/FormatArg.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// An insertion-ordered list of unique keys with their values.
template <class TKey, class TValue> class KeyValueList {
public:
    using Entry = std::pair<TKey, TValue>;

    KeyValueList() = default;
    // Entry i is (keys[i], values[i]); the shorter list sets the count.
    KeyValueList(const std::vector<TKey>& keys, const std::vector<TValue>& values) {
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            entries.emplace_back(keys[i], values[i]);
        }
    }

    // Throws std::out_of_range for an absent key.
    const TValue& operator[](const TKey& key) const { return entries[Require(key)].second; }
    // Replaces the value of an existing key in place, else appends the entry.
    void Set(const TKey& key, TValue value) {
        if (auto i = IndexOf(key); i >= 0) {
            entries[static_cast<size_t>(i)].second = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }
    const TValue* TryGetValue(const TKey& key) const {
        auto i = IndexOf(key);
        return i >= 0 ? &entries[static_cast<size_t>(i)].second : nullptr;
    }

    // Throws std::invalid_argument "Cannot insert duplicate key." for a key already present.
    void Insert(int index, const TKey& key, TValue value) {
        if (ContainsKey(key)) {
            throw std::invalid_argument("Cannot insert duplicate key.");
        }
        if (index < 0 || static_cast<size_t>(index) > entries.size()) {
            throw std::out_of_range("Index was out of range.");
        }
        entries.emplace(entries.begin() + index, key, std::move(value));
    }
    void Insert(int index, const Entry& entry) { Insert(index, entry.first, entry.second); }
    void Remove(const TKey& key) { entries.erase(entries.begin() + static_cast<long>(Require(key))); }
    void RemoveAt(int index) { entries.erase(entries.begin() + static_cast<long>(At(index))); }
    const TValue& GetAt(int index) const { return entries[At(index)].second; }
    void SetAt(int index, TValue value) { entries[At(index)].second = std::move(value); }

    int IndexOf(const TKey& key) const {
        auto it = std::ranges::find(entries, key, &Entry::first);
        return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }
    bool ContainsKey(const TKey& key) const { return IndexOf(key) >= 0; }
    bool Contains(const TValue& value) const {
        return std::ranges::find(entries, value, &Entry::second) != entries.end();
    }
    int Count() const { return static_cast<int>(entries.size()); }
    void Clear() { entries.clear(); }

    // Sets every entry of `other` in its order; existing keys are overwritten in place.
    void AddRange(const KeyValueList& other) {
        for (const auto& [k, v] : other) {
            Set(k, v);
        }
    }
    // Copies the values into `array` from `index`.
    void CopyTo(std::vector<TValue>& array, int index) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            array.at(static_cast<size_t>(index) + i) = entries[i].second;
        }
    }
    // Sets this list's entries into `other`; the index is not used.
    void CopyTo(KeyValueList& other, int /*index*/) const { other.AddRange(*this); }

    // The list forms that would bypass the keys.
    [[noreturn]] void Add(const TValue&) {
        throw std::logic_error("Use KeyValueList[key] = value or insert");
    }
    [[noreturn]] void Insert(int, const TValue&) { throw std::logic_error("Use Insert(index, key, value)"); }
    [[noreturn]] void RemoveValue(const TValue&) { throw std::logic_error("Use Remove(key)"); }

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    // "[k:v, k:v]"
    std::string ToString() const {
        std::string text = "[";
        for (size_t i = 0; i < entries.size(); ++i) {
            text += (i > 0 ? ", " : "") + Text(entries[i].first) + ":" + Text(entries[i].second);
        }
        return text + "]";
    }

private:
    template <class T> static std::string Text(const T& v) {
        if constexpr (std::is_constructible_v<Engine::FormatArg, const T&>) {
            return Engine::FormatArg(v).ToString();
        } else {
            return "?";
        }
    }
    size_t Require(const TKey& key) const {
        auto i = IndexOf(key);
        if (i < 0) {
            throw std::out_of_range("The given key was not present in the dictionary.");
        }
        return static_cast<size_t>(i);
    }
    size_t At(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
            throw std::out_of_range("Index was out of range.");
        }
        return static_cast<size_t>(index);
    }

    std::vector<Entry> entries;
};
