/*
 * Gives read access to a map through a shared pointer to const, which also keeps the map alive as
 * long as the view. Lookups and iteration work on the live map, while Keys and Values return
 * copies. The modifying methods all end in ReadOnly, which throws std::logic_error.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// A read-only view of a map that stays shared with its owner, so later changes show through.
template <class TKey, class TValue> class ReadOnlyDictionary {
public:
    using Map = std::map<TKey, TValue>;

    // The pointer must not be null, because the methods dereference it without a check.
    explicit ReadOnlyDictionary(std::shared_ptr<const Map> dictionary) : _dictionary(std::move(dictionary)) {}

    bool ContainsKey(const TKey& key) const { return _dictionary->contains(key); }
    // The pointer leads into the shared map and stays valid until the owner erases that entry.
    const TValue* TryGetValue(const TKey& key) const {
        auto it = _dictionary->find(key);
        return it != _dictionary->end() ? &it->second : nullptr;
    }
    // Throws std::out_of_range for an absent key.
    const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
    // Keys come in the map's sort order, as do Values, so equal indexes match if the map does not
    // change between the two calls.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& [k, v] : *_dictionary) {
            keys.push_back(k);
        }
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& [k, v] : *_dictionary) {
            values.push_back(v);
        }
        return values;
    }
    // Both key and value must match; TValue needs operator== only where this method is used.
    bool Contains(const std::pair<const TKey, TValue>& item) const {
        auto it = _dictionary->find(item.first);
        return it != _dictionary->end() && it->second == item.second;
    }
    int Count() const { return static_cast<int>(_dictionary->size()); }
    bool IsReadOnly() const { return true; }
    auto begin() const { return _dictionary->begin(); }
    auto end() const { return _dictionary->end(); }

    // Every change fails.
    [[noreturn]] void Add(const TKey&, const TValue&) { ReadOnly(); }
    [[noreturn]] void Remove(const TKey&) { ReadOnly(); }
    [[noreturn]] void Clear() { ReadOnly(); }
    [[noreturn]] void Set(const TKey&, const TValue&) { ReadOnly(); }

private:
    [[noreturn]] static void ReadOnly() { throw std::logic_error("This dictionary is read-only"); }

    std::shared_ptr<const Map> _dictionary;
};
