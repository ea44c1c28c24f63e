#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {

// A dotted version: "Major.Minor.Patch.Build", then an optional type and, after one skipped part, a
// description ("1.2.3.4.beta.x.rc.1" has type "beta" and description "rc.1"). Missing numbers are 0;
// empty text is version 0.0.0.0.
class AppVersion {
public:
    AppVersion() = default;
    // Throws std::invalid_argument when one of the four number parts is not an unsigned number.
    explicit AppVersion(std::string_view text);

    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Patch = 0;
    std::uint32_t Build = 0;
    std::string VersionType = "unknown";
    std::string VersionDesc;

    // "Major.Minor.Patch", with ".VersionDesc" when there is a description.
    std::string ToString() const;
    std::string ToVersion2() const;
    std::string ToVersion3() const;
    std::string ToVersion4() const;
    // The first `limit` numbers, `limit` clamped to 1..4.
    std::vector<std::uint32_t> GetVersionNumbers(int limit) const;
    // Number by number over the first `limit` numbers; a null other compares lower than this.
    int CompareTo(const AppVersion* other, int limit = 4) const;

    // Equality, ordering and hash look at the four numbers only.
    bool operator==(const AppVersion& o) const { return CompareTo(&o) == 0; }
    std::strong_ordering operator<=>(const AppVersion& o) const { return CompareTo(&o) <=> 0; }
};

} // namespace Quern

template <> struct std::hash<Quern::AppVersion> {
    std::size_t operator()(const Quern::AppVersion& v) const noexcept;
};
