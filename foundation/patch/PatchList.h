#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {

// A patch list ("patch_info"): path, MD5 digest and size of every content file, as '|'-separated
// triples.
class PatchList {
public:
    struct Entry {
        std::string path; // relative to the bundle folder, '/'-separated
        std::string md5;  // 32 lower-case hexadecimal digits
        std::uint64_t size = 0;
    };

    static constexpr char Splitter = '|';

    // The non-empty fields between splitters, in order.
    static std::vector<std::string> SplitFields(std::string_view text);
    // The same fields as views into `text`, which must outlive them.
    static std::vector<std::string_view> SplitViews(std::string_view text);
    // Every file below dir, except the names in skip (relative paths), in path order.
    static PatchList FromFolder(const std::filesystem::path& dir, const std::set<std::string>& skip);
    // Throws std::runtime_error when the field count is no multiple of 3 or a size is no number.
    static PatchList Parse(std::string_view text);
    static std::string Md5(std::span<const std::uint8_t> bytes);

    std::string ToText() const;
    const Entry* Find(std::string_view path) const;

    std::vector<Entry> entries;
};

} // namespace Quern
