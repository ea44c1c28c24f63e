#pragma once

#include <string>
#include <string_view>

namespace Quern {

// The content of a version file ("patch_version"): one data row of a tab table, written with every
// column the client reads.
class VersionFile {
public:
    int rvn = 0;
    int luaRvn = 0;
    int engineRvn = 0;
    std::string download;
    std::string spMark;
    std::string headMark;
    std::string postfix;
    std::string version; // server folder of this revision's files
    int minEngineRvn = 0;
    int patchCompressed = 0;
    int baseRvn = 0;
    // A package's publisher key (ContentSignature), 64 hexadecimal digits; empty for an unsigned package.
    // Its column is written only when it is set.
    std::string publisherKey;

    // Header line, definition line and the data row, tab-separated, LF line ends.
    std::string ToText() const;
    // Reads the first data row by column name, in any column order; a missing column or a number cell that
    // holds no whole number reads as empty or 0. `fault`, when given, names what makes the text no version
    // file (empty when it is one): no header, definition or data row, no "rvn" column, or an "rvn" that is
    // no whole number.
    static VersionFile Parse(std::string_view text, std::string* fault = nullptr);
};

} // namespace Quern
