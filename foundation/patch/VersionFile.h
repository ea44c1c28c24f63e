#pragma once

#include <string>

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

    // Header line, definition line and the data row, tab-separated, LF line ends.
    std::string ToText() const;
};

} // namespace Quern
