#pragma once

#include <string>

namespace BrixFramework {

// One row of a "patch_version" file: which content a client, package or patch server holds.
struct PatchVersion {
    int lcr = 0;
    int luaRvn = 0;
    int engineRvn = 0;
    std::string download;
    std::string spMark;
    std::string headMark;
    std::string postfix;
    std::string versionPath;
    int minEngineRvn = 0;
    int patchCompressed = 0;
    int baseRvn = 0;
    // The package's publisher key: downloaded lists and head code must carry its signature. Read only
    // from the package itself, never from a server's version file.
    std::string publisherKey;
};

} // namespace BrixFramework
