#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebRequestQueue.h"
#include "startup/Game.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// The patch step on the game root: one routine per step, run in order by Run. A step that opens a box ends
// the whole step; the values one step hands to the next are members.
class PatchDownload {
public:
    explicit PatchDownload(Game& game) : game(game) {}
    PatchDownload(const PatchDownload&) = delete;
    PatchDownload& operator=(const PatchDownload&) = delete;

    Engine::Routine Run();

private:
    enum class Source { Patch, Base };

    // Step 1: the remote version file, the package and server checks, and whether anything is to do.
    Engine::Routine RemoteVersion();
    // Step 2: the patch list and, when needed, the base list; every path, count and size is checked.
    Engine::Routine Lists();
    // Step 3: the digests of the package and of the document folder.
    Engine::Routine PresentDigests();
    // Step 4: the files to download.
    void Difference();
    // Step 5: the download notice.
    Engine::Routine Notice();
    // Step 6: the downloads through the pool.
    Engine::Routine Downloads();
    // Step 7: the result.
    Engine::Routine Result();

    // Removes the temporary files that interrupted writes of earlier runs left in the document folder.
    void RemoveLeftovers() const;
    // What makes a list unusable, empty when it is a non-empty multiple of three fields with paths inside
    // `root` and sizes a file can have.
    static std::string ListFault(const std::vector<std::string_view>& fields, const std::string& root);
    // Fetches and checks a list off the frame loop; ends the step when it failed or is unusable. The list is
    // held once: `bytes` are the reply's own bytes, taken from the request, and `fields` views into them.
    Engine::Routine FetchList(std::string url, std::vector<std::string_view>& fields,
                              std::vector<std::uint8_t>& bytes);
    // A document file that neither list names.
    void CleanUp(const std::string& path);
    void Examine(const std::vector<std::string_view>& fields, Source list);
    // Sends the request of one file through `queue`. The body, bounded by the listed size, streams into a
    // file of the temporary folder with its digest taken as it arrives (a 7z entry is extracted from that
    // file in a stream once complete); off the main thread, the verified file is renamed into place and
    // `written` set.
    void SendFile(Game::PatchFileInfo& info, bool compressed,
                  const std::shared_ptr<Engine::WebRequestQueue>& queue, std::shared_ptr<bool> written);
    // Main thread, once a file is in place: the bundle index and the shader module learn of it.
    void Register(const Game::PatchFileInfo& info) const;
    // Logs `reason`, opens the retry box and ends the step.
    void Fail(std::string reason);

    Game& game;
    bool ended = false;

    std::vector<std::uint8_t> serverVersionBytes;
    // The lists as received, and their fields as views into them (moving a vector keeps its bytes in place).
    std::vector<std::uint8_t> patchListBytes;
    std::vector<std::string_view> patchFields;
    std::vector<std::uint8_t> baseListBytes;
    std::vector<std::string_view> baseFields;
    std::string baseFolder;
    bool baseNeeded = false;
    std::map<std::string, Source> fileSources;
    std::map<std::string, std::string> documentDigests;
    std::map<std::string, std::string> packageDigests;
    std::vector<std::string> filesToDelete;
    int storedIntegrity = 0;
    // The download records' paths in the order they were first recorded.
    std::vector<std::string> order;
    float doneSize = 0;
    // Why the last failed request of a file failed.
    std::string lastFileFault;
    // Requests sent, for unique temporary names.
    int sent = 0;
    // Document folders made for downloads so far.
    std::set<std::string> createdFolders;
    // The folder of the document folder that downloads stream into before they go into place.
    static constexpr const char* TempFolder = "download.tmp";
    // "<name>.tmp<pid>", the temporary suffix of this process, as whole-file writes use it.
    const std::string TempSuffix = ".tmp" + std::to_string(::getpid());
};
