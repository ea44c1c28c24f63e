#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "startup/Game.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Saltmarch {

// The client's terminal side of the start-up screens: prints each dialog's text and buttons, answers it
// from standard input (or with its confirm button when `autoConfirm`; the patch retry box at most three
// times, then its other button), and shows a progress line while the
// patch downloads when standard error is a terminal. Lives on the game root's object.
class TerminalDialogs : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TerminalDialogs"; }

    // Presents the dialogs of `game` from now on.
    void Attach(Game& game, bool autoConfirm);
    // Text lines from standard input, one answer each ("y" confirms, "n" denies).
    struct Input;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Dialog {
        std::function<void()> confirm;
        std::function<void()> deny;
        // The answer of --yes.
        bool autoAnswer = true;
    };
    static constexpr int MaxAutoRetries = 3;
    void Show(const std::string& title, const std::string& content, std::function<void()> confirm,
              std::function<void()> deny);
    void ShowProgress();

    Engine::Ref<Game> game;
    bool autoConfirm = false;
    // Retry boxes confirmed by --yes.
    int retriesConfirmed = 0;
    std::deque<Dialog> pending;
    std::shared_ptr<Input> input;
    bool progressShown = false;
    std::chrono::steady_clock::time_point lastProgress{};
    std::chrono::steady_clock::time_point downloadStart{};
};

} // namespace Saltmarch
