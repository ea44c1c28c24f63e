/*
 * Builds, writes and reads the '|'-separated list of content files. FromFolder hashes a directory
 * tree into sorted entries, ToText joins entries into one line of triples, and Parse turns such
 * text back into entries through SplitFields, which copies the views cut by SplitViews. The format
 * has no escaping, so FromFolder refuses a path that holds the splitter, and reading drops empty
 * fields.
 */
#include "foundation/patch/PatchList.h"

#include "foundation/patch/Md5.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace Quern {

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Once a non-blank character is found, the search from the end must find one too, so the
// subtraction cannot wrap. " 12\r\n" gives "12".
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string PatchList::Md5(std::span<const std::uint8_t> bytes) {
    return Quern::Md5::Of(bytes);
}

PatchList PatchList::FromFolder(const fs::path& dir, const std::set<std::string>& skip) {
    PatchList list;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) {
            continue;
        }
        // generic_string puts '/' between folders on every platform, so the names match those in
        // `skip` and the list reads the same everywhere.
        const std::string rel = e.path().lexically_relative(dir).generic_string();
        if (skip.contains(rel)) {
            continue;
        }
        if (rel.find(Splitter) != std::string::npos) {
            throw std::runtime_error("a file name holds '|': " + rel);
        }
        const auto bytes = ReadBytes(e.path());
        list.entries.push_back({rel, Md5(bytes), bytes.size()});
    }
    // Directory iteration has no defined order; sorting makes equal folders give equal text.
    std::sort(list.entries.begin(), list.entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return list;
}

std::vector<std::string> PatchList::SplitFields(std::string_view text) {
    const std::vector<std::string_view> views = SplitViews(text);
    return {views.begin(), views.end()};
}

std::vector<std::string_view> PatchList::SplitViews(std::string_view text) {
    std::vector<std::string_view> fields;
    // Room for every field at once: a long list is not copied as the vector grows.
    fields.reserve(static_cast<std::size_t>(std::ranges::count(text, Splitter)) + 1);
    size_t start = 0;
    while (start <= text.size()) {
        // After the last splitter find gives npos. Clamping it to the size ends the last field
        // there and keeps end + 1 from wrapping to 0. For "a||b" the steps are 0-1 "a", 2-2
        // dropped, 3-4 "b", then start 5 ends the loop.
        const size_t end = std::min(text.find(Splitter, start), text.size());
        if (end > start) {
            fields.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

PatchList PatchList::Parse(std::string_view text) {
    const std::vector<std::string> fields = SplitFields(text);
    // Empty text has no fields, passes this test and gives an empty list.
    if (fields.size() % 3 != 0) {
        throw std::runtime_error("patch list field count is no multiple of 3");
    }
    PatchList list;
    for (size_t i = 0; i < fields.size(); i += 3) {
        const std::string_view size = Trim(fields[i + 2]);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
        // from_chars stops at the first character that is no digit, so the end test refuses "12x".
        // A minus sign or a value beyond 64 bits comes back as an error.
        if (error != std::errc() || end != size.data() + size.size() || size.empty()) {
            throw std::runtime_error("patch list size is no number: " + std::string(fields[i + 2]));
        }
        list.entries.push_back({fields[i], fields[i + 1], value});
    }
    return list;
}

std::string PatchList::ToText() const {
    std::string text;
    for (const Entry& e : entries) {
        if (!text.empty()) {
            text += Splitter;
        }
        text += e.path + Splitter + e.md5 + Splitter + std::to_string(e.size);
    }
    return text;
}

// Scans from the front, so the first of several equal paths wins. The pointer leads into `entries`
// and goes stale when that vector grows or is replaced.
const PatchList::Entry* PatchList::Find(std::string_view path) const {
    for (const Entry& e : entries) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace Quern
