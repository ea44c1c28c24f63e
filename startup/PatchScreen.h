#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "foundation/patch/VersionFile.h"

#include <functional>
#include <string>

// The patch window: the version text, the status line and the progress bar. A package without the window
// gets its status lines in the log instead.
class PatchScreen {
public:
    // Opens the window over the UI root with `status` on its status line; `loaded` runs once its controls
    // have been found, or at once when the window is not there.
    void Create(const Quern::VersionFile& remote, std::string status, std::function<void()> loaded);
    void Update(const Quern::VersionFile& remote);
    void Close();
    void SetDownloadInfo(const std::string& label, float doneSize, float totalSize);
    void SetCheckProgress(int doneFileCount, int totalFileCount);
    void SetStatus(const std::string& text);
    void ShowProgress(bool flag);
    int Id() const { return uiId; }

    // Shortest decimal form of `value` rounded to `decimals` places, half to even.
    static std::string RoundedText(double value, int decimals);

private:
    // Logs a status line that differs from the last one logged.
    void Log(const std::string& line);

    int uiId = 0;
    bool inLog = false;
    std::string logged;
    int loggedTenth = -1;
    Engine::Ref<Engine::Text> infoText;
    Engine::Ref<Engine::Slider> progress;
};
