/*
 * Parses dotted version text into four numbers plus optional type and description, and formats,
 * compares and hashes the result. The constructor splits the text at dots and converts the leading
 * parts strictly. Comparison and hashing both take their numbers from GetVersionNumbers, which
 * keeps them consistent with each other.
 */
#include "foundation/AppVersion.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Quern {

namespace {

std::uint32_t ParseNumber(std::string_view part) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed: "3a", "-1" and an empty part are rejected, and so is
    // 4294967296, which overflows 32 bits.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
        throw std::invalid_argument("not a version number: '" + std::string(part) + "'");
    }
    return value;
}

std::vector<std::string_view> SplitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        // For the last part dot is npos; the length is then huge and substr cuts it at the end of
        // the text. A trailing dot yields an empty last part, so "1." gives "1" and "".
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

} // namespace

AppVersion::AppVersion(std::string_view text) {
    if (text.empty()) {
        return;
    }
    const std::vector<std::string_view> parts = SplitDots(text);
    std::uint32_t* numbers[] = {&Major, &Minor, &Patch, &Build};
    // Short text leaves the remaining numbers at 0: "1.2" sets only Major and Minor.
    for (size_t i = 0; i < parts.size() && i < 4; ++i) {
        *numbers[i] = ParseNumber(parts[i]);
    }
    if (parts.size() > 4) {
        VersionType = std::string(parts[4]);
    }
    // Part 5 is passed over. The dots lost in splitting are put back between the rest, so parts
    // "rc" and "1" become "rc.1".
    for (size_t i = 6; i < parts.size(); ++i) {
        VersionDesc += (i > 6 ? "." : "") + std::string(parts[i]);
    }
}

std::string AppVersion::ToString() const {
    return ToVersion3() + (VersionDesc.empty() ? "" : "." + VersionDesc);
}

std::string AppVersion::ToVersion2() const {
    return std::to_string(Major) + "." + std::to_string(Minor);
}

std::string AppVersion::ToVersion3() const {
    return ToVersion2() + "." + std::to_string(Patch);
}

std::string AppVersion::ToVersion4() const {
    return ToVersion3() + "." + std::to_string(Build);
}

std::vector<std::uint32_t> AppVersion::GetVersionNumbers(int limit) const {
    const std::uint32_t all[] = {Major, Minor, Patch, Build};
    // A limit of 0 yields one number and a limit of 9 yields four.
    return {all, all + std::clamp(limit, 1, 4)};
}

int AppVersion::CompareTo(const AppVersion* other, int limit) const {
    if (other == nullptr) {
        return 1;
    }
    const auto mine = GetVersionNumbers(limit);
    const auto theirs = other->GetVersionNumbers(limit);
    // Both lists were cut to the same limit, so one index serves both. With limit 2, 1.2.9 and
    // 1.2.3 compare equal.
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i] != theirs[i]) {
            return mine[i] < theirs[i] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace Quern

std::size_t std::hash<Quern::AppVersion>::operator()(const Quern::AppVersion& v) const noexcept {
    std::size_t h = 0;
    for (std::uint32_t n : v.GetVersionNumbers(4)) {
        // Multiplying before each xor makes the order count. Type and description stay out because
        // versions that compare equal must hash equal.
        h = h * 1000003u ^ std::hash<std::uint32_t>{}(n);
    }
    return h;
}
