/*
 * Looks after the recorded files for every voice strategy, whichever SDK is behind it.
 * LimitFilesSize asks the derived class for the folder, measures it and deletes old recordings by
 * age; RenameBase gives a recording the name of its uploaded id.
 */
#include "sdk/agents/GameVoiceStratBase.h"

#include "foundation/PathGuard.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace RillSDK {

namespace {

namespace fs = std::filesystem;

// Creation time in nanoseconds; the change time where the file system keeps no creation time.
std::int64_t CreationTime(const fs::path& file) {
    struct statx info {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0)
        throw fs::filesystem_error("cannot read the creation time", file,
                                   std::error_code(errno, std::generic_category()));
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    // Seconds and nanoseconds join in one sortable number: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

void GameVoiceStratBase::LimitFilesSize() {
    const fs::path folder = GetParentPath();
    if (!fs::is_directory(folder))
        return;
    // The total includes subfolders, while the deletion below looks at the top level only.
    std::uintmax_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            total += entry.file_size();
    }
    if (total <= VoiceFolderMaxSize)
        return;
    struct File {
        fs::path path;
        std::uintmax_t size;
        std::int64_t created;
    };
    // Files are gathered before the first removal, so the folder does not change while it is being
    // walked.
    std::vector<File> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back({entry.path(), entry.file_size(), CreationTime(entry.path())});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.created > b.created; });
    std::uintmax_t kept = 0;
    auto file = files.begin();
    // Stops on the file that passes the limit. Newest first, sizes of 6, 3, 4 and 9 MiB add up to
    // 6, 9 and then 13, so it stops on the third.
    while (file != files.end() && (kept += file->size) <= VoiceFolderKeptSize)
        ++file;
    // Steps over that file to keep it too; in the example only the 9 MiB one goes. A single
    // oversized newest file thus survives.
    if (file != files.end())
        ++file;
    for (; file != files.end(); ++file)
        fs::remove(file->path);
}

std::optional<std::string> GameVoiceStratBase::RenameBase(const std::string& filePath,
                                                          const std::string& baseName) {
    // Checked before the path is built, because a separator in the name would move the file to
    // another folder.
    if (!Quern::PathGuard::IsPlainName(baseName))
        return std::nullopt;
    const fs::path from(filePath);
    const fs::path to = from.parent_path() / (baseName + from.extension().string());
    // "/v/a.amr" with base name "b" becomes "/v/b.amr". A failed rename throws instead of giving
    // none.
    fs::rename(from, to);
    return to.string();
}

} // namespace RillSDK
