#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quern {

// Parsers of the bundle folder's index files; each has its own line-break rule.
class BundleIndexFiles {
public:
    // "bundle_pack_info.txt": lines end at LF, CR LF or CR; reading stops at the first empty line;
    // "::bundle" opens a section; other lines map an asset path (as written) to the current bundle.
    static std::map<std::string, std::string> ParsePackInfo(std::string_view text);
    // "cur_files_info.txt": split at CR LF only, empty entries dropped.
    static std::vector<std::string> ParseCurFiles(std::string_view text);
    // "patch_info": split at `lineBreak`; (scene name, path without ".q") of every entry whose path (the
    // text before the first '|') ends with `sceneExtension` + ".q".
    static std::vector<std::pair<std::string, std::string>>
    ParseSceneFiles(std::string_view text, std::string_view lineBreak, std::string_view sceneExtension);
};

} // namespace Quern
