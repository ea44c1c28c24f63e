/*
 * Shows patch progress in a window, or in the log when the window cannot be opened. Create settles
 * which through `inLog`, and SetStatus and SetDownloadInfo follow that choice. The label and the
 * slider are looked up in the callback Create hands to the window state, and the setters skip a
 * control whose reference is empty.
 */
#include "startup/PatchScreen.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "startup/Game.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"

#include <cmath>
#include <cstdio>

namespace {

std::string VersionText(const Quern::VersionFile& v) {
    return "v0.1.0." + std::to_string(v.rvn);
}

} // namespace

void PatchScreen::Create(const Quern::VersionFile& remote, std::string status, std::function<void()> loaded) {
    using Quern::UI::UIModule;
    uiId = Game::OpenStartupWindow("System/Login/PatchCanvas");
    Quern::UI::UIState* state = uiId != 0 ? UIModule::Instance->GetUI(uiId) : nullptr;
    if (state == nullptr) {
        // The patch step goes on without its window; its status lines go to the log.
        logged.clear();
        // Set before SetStatus, which logs only in this mode. With `logged` cleared, the first
        // line appears even if it equals the last one logged before.
        inLog = true;
        SetStatus(status);
        if (loaded) {
            loaded();
        }
        return;
    }
    inLog = false;
    if (Quern::UI::UIController* controller = state->Controller.Get()) {
        controller->GetTransform().SetParent(UIModule::GetRoot(), true);
    }
    // The callback holds `this`, so the screen must still exist when it runs.
    state->DoCallback(
        [this, version = VersionText(remote), status = std::move(status),
         loaded = std::move(loaded)](Quern::UI::UIController* c, const auto&) {
            if (auto* text = c->GetControl<Engine::Text>("AppVersion")) {
                text->SetText(version);
            }
            // Found before SetStatus runs, because that writes through this reference.
            infoText = c->GetControl<Engine::Text>("TextTips");
            SetStatus(status);
            progress = c->GetControl<Engine::Slider>("Slider_loading");
            if (Engine::Slider* slider = progress.Get()) {
                // The bar starts hidden and empty; ShowProgress(true) brings it up.
                slider->GetGameObject().SetActive(false);
                slider->SetValue(0);
            }
            if (loaded) {
                loaded();
            }
        },
        {});
}

void PatchScreen::Update(const Quern::VersionFile& remote) {
    Quern::UI::UIState* state = Quern::UI::UIModule::Instance->GetUI(uiId);
    if (state == nullptr || !state->Controller) {
        return;
    }
    if (auto* text = state->Controller->GetControl<Engine::Text>("AppVersion")) {
        text->SetText(VersionText(remote));
    }
}

void PatchScreen::Close() {
    Quern::UI::UIModule::DestroyUI(uiId);
}

void PatchScreen::SetDownloadInfo(const std::string& label, float doneSize, float totalSize) {
    const std::string line = Engine::TextFormat::Format("{0} ({1:0.0##}/{2:0.0##})MB", label,
                                                        doneSize / 1048576.0f, totalSize / 1048576.0f);
    if (inLog) {
        // A tenth of the total at a time, and the end.
        const int tenth = totalSize > 0 ? static_cast<int>(doneSize * 10 / totalSize) : 10;
        if (tenth != loggedTenth) {
            loggedTenth = tenth;
            Log(line);
        }
    }
    if (Engine::Text* text = infoText.Get()) {
        text->SetText(line);
    }
    if (Engine::Slider* slider = progress.Get()) {
        slider->SetValue(doneSize / totalSize);
    }
}

void PatchScreen::SetCheckProgress(int doneFileCount, int totalFileCount) {
    if (Engine::Slider* slider = progress.Get()) {
        // The casts keep the fraction: 3 of 4 files gives 0.75, where integer division would give
        // 0.
        slider->SetValue(static_cast<float>(doneFileCount) / static_cast<float>(totalFileCount));
    }
}

void PatchScreen::SetStatus(const std::string& text) {
    if (inLog) {
        // No real tenth is -1, so the first download line after a status is considered for the log
        // even at an unchanged tenth.
        loggedTenth = -1;
        Log(text);
    }
    if (Engine::Text* line = infoText.Get()) {
        line->SetText(text);
    }
}

void PatchScreen::ShowProgress(bool flag) {
    if (Engine::Slider* slider = progress.Get()) {
        slider->GetGameObject().SetActive(flag);
    }
}

void PatchScreen::Log(const std::string& line) {
    // An empty line leaves `logged` as it was, so the same text before and after it is logged
    // once.
    if (!line.empty() && line != logged) {
        logged = line;
        Engine::Log::Info("patch: " + line);
    }
}

std::string PatchScreen::RoundedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounds a tie to even in the default rounding mode: 1.25 to one place becomes 12.5, then 12,
    // then 1.2.
    const double rounded = std::nearbyint(value * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    // Zeros are trimmed only after a decimal point: "3.00" shrinks to "3." and then "3", while
    // "10" keeps its zero.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}
