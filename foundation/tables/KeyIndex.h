#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Quern::Table {

// Primary key to row number, as an open-addressing table of (hash, row) pairs. The key texts stay with
// the rows: `keyOf(row)` gives a stored row's key (or none when the row is gone), so building the index
// of a large table touches one slot per row.
class KeyIndex {
public:
    using KeyOf = std::function<std::optional<std::string_view>(int row)>;

    void Clear() {
        slots.clear();
        used = 0;
    }
    void Reserve(size_t keys) {
        if (keys * 2 > slots.size()) {
            Rehash(std::bit_ceil(keys * 2));
        }
    }

    static uint32_t Hash(std::string_view key) {
        auto h = std::hash<std::string_view>{}(key);
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // Brings the slot of a hash into the cache ahead of an insert; valid until the next rehash.
    void Prefetch(uint32_t hash) const {
        if (!slots.empty()) {
            __builtin_prefetch(&slots[hash & Mask()]);
        }
    }

    // The row that already holds `key`, or 0 after storing `row` (from 1) for it.
    int Insert(std::string_view key, int row, const KeyOf& keyOf) {
        return Insert(key, Hash(key), row, keyOf);
    }
    int Insert(std::string_view key, uint32_t hash, int row, const KeyOf& keyOf) {
        Reserve(used + 1);
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            Slot& s = slots[i];
            if (s.row == 0) {
                s = {hash, row};
                ++used;
                return 0;
            }
            if (s.hash == hash && keyOf(s.row) == key) {
                return s.row;
            }
        }
    }

    // The row of `key`, or 0.
    int Find(std::string_view key, const KeyOf& keyOf) const {
        if (slots.empty()) {
            return 0;
        }
        uint32_t hash = Hash(key);
        for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = slots[i];
            if (s.row == 0) {
                return 0;
            }
            if (s.hash == hash && keyOf(s.row) == key) {
                return s.row;
            }
        }
    }

    size_t Count() const { return used; }

private:
    struct Slot {
        uint32_t hash = 0;
        int row = 0;
    };

    size_t Mask() const { return slots.size() - 1; }

    void Rehash(size_t capacity) {
        std::vector<Slot> old = std::move(slots);
        slots.assign(capacity, Slot{});
        for (const Slot& s : old) {
            if (s.row != 0) {
                size_t i = s.hash & Mask();
                while (slots[i].row != 0) {
                    i = (i + 1) & Mask();
                }
                slots[i] = s;
            }
        }
    }

    std::vector<Slot> slots;
    size_t used = 0;
};

} // namespace Quern::Table
