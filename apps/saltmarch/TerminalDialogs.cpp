/*
 * Shows the game's confirm boxes and download progress on standard error and takes answers from
 * standard input. Attach gives the game a handler that leads to Show, which prints a box and
 * queues its callbacks; Update later runs one of them. Typed lines arrive through a locked queue
 * filled by a reader thread, started only when a box first needs a typed answer.
 */
#include "apps/saltmarch/TerminalDialogs.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace Saltmarch {

// The reader thread and the dialogs each hold a shared_ptr to this, so neither can leave the other
// with a dead queue. The mutex guards both fields.
struct TerminalDialogs::Input {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool closed = false;

    // The next line, none while nothing was typed.
    std::optional<std::string> Next() {
        std::lock_guard lock(mutex);
        if (lines.empty()) {
            return std::nullopt;
        }
        std::string line = std::move(lines.front());
        lines.pop_front();
        return line;
    }

    // Reads standard input on its own thread until it ends; the thread outlives the client only while it
    // blocks in a read at exit.
    static std::shared_ptr<Input> Start() {
        auto input = std::make_shared<Input>();
        std::thread([input] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard lock(input->mutex);
                input->lines.push_back(line);
            }
            std::lock_guard lock(input->mutex);
            input->closed = true;
        }).detach();
        return input;
    }
};

void TerminalDialogs::Attach(Game& g, bool confirmAll) {
    game = &g;
    autoConfirm = confirmAll;
    // The handler captures this, so it must not outlive the component; OnDestroy takes it away.
    g.ConfirmBox = [this](const std::string& title, const std::string& content, std::function<void()> confirm,
                          std::function<void()> deny) {
        Show(title, content, std::move(confirm), std::move(deny));
    };
}

void TerminalDialogs::Show(const std::string& title, const std::string& content,
                           std::function<void()> confirm, std::function<void()> deny) {
    if (progressShown) {
        std::fputc('\n', stderr);
        progressShown = false;
    }
    // --yes confirms the retry box only so many times, then takes its other button, so that a patch that
    // keeps failing ends.
    Game* g = game.Get();
    const bool retry = g != nullptr && title == g->RetryBoxTitle();
    // The count rises only for a retry box under --yes, because the tests before it cut the
    // expression short.
    const bool confirming = autoConfirm && (!retry || ++retriesConfirmed <= MaxAutoRetries);
    std::fprintf(stderr, "\n== %s ==\n%s\n[y] confirm  [n] deny%s\n", title.c_str(), content.c_str(),
                 !autoConfirm ? ""
                 : confirming ? "  (--yes: confirming)"
                              : "  (--yes: denying, asked too often)");
    std::fflush(stderr);
    // The decision is stored with the box, since the count may have moved on by the time it is
    // answered.
    pending.push_back({std::move(confirm), std::move(deny), confirming});
    if (!autoConfirm && !input) {
        input = Input::Start();
    }
}

void TerminalDialogs::Update() {
    // One answer a frame, never from inside the dialog's own call.
    if (!pending.empty()) {
        std::optional<bool> answer;
        if (autoConfirm) {
            // Without --yes, Show has already started the input for any box that is waiting, so
            // the branch below can use it.
            answer = pending.front().autoAnswer;
        } else if (auto line = input->Next()) {
            if (*line == "y" || *line == "Y" || *line == "yes") {
                answer = true;
            } else if (*line == "n" || *line == "N" || *line == "no") {
                answer = false;
            } else {
                // The box stays at the front of the queue, so the next line typed is tried for it
                // again.
                std::fprintf(stderr, "answer y or n\n");
            }
        }
        if (answer) {
            // Taken off the queue before its callback runs, since that callback may show another
            // box and so change the queue.
            Dialog dialog = std::move(pending.front());
            pending.pop_front();
            (*answer ? dialog.confirm : dialog.deny)();
        }
    }
    ShowProgress();
}

void TerminalDialogs::ShowProgress() {
    Game* g = game.Get();
    // The progress line is redrawn in place with a carriage return, which only makes sense on a
    // terminal.
    if (g == nullptr || !isatty(STDERR_FILENO)) {
        return;
    }
    const Game::DownloadState& d = g->Download;
    const auto now = std::chrono::steady_clock::now();
    if (!d.active) {
        if (progressShown) {
            std::fputc('\n', stderr);
            progressShown = false;
        }
        return;
    }
    if (!progressShown) {
        downloadStart = now;
    }
    // The first line appears at once, later ones at most five times a second.
    if (progressShown && now - lastProgress < std::chrono::milliseconds(200)) {
        return;
    }
    lastProgress = now;
    progressShown = true;
    const double seconds = std::chrono::duration<double>(now - downloadStart).count();
    // Average since downloadStart: 10485760 bytes in 5 s give 2.0 MB/s. The first print may come
    // at zero seconds, hence the test.
    const double rate = seconds > 0 ? d.bytesDone / seconds / 1048576.0 : 0;
    std::fprintf(stderr, "\rdownloading: %zu/%zu files, %.1f/%.1f MB, %.1f MB/s   ", d.filesDone,
                 d.filesTotal, d.bytesDone / 1048576.0, d.bytesTotal / 1048576.0, rate);
    std::fflush(stderr);
}

void TerminalDialogs::OnDestroy() {
    // The game may already be gone, in which case there is no handler left to clear.
    if (Game* g = game.Get()) {
        g->ConfirmBox = nullptr;
    }
}

} // namespace Saltmarch
