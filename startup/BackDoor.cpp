/*
 * Counts right clicks, and on a left click uses the count as an index into TriggerLimit to choose
 * a patch source. The choice reaches Game::ApplyPostfix at once on a Tallreed channel, and
 * otherwise after the server at url1 answers with the expected text.
 */
#include "startup/BackDoor.h"

#include "engine/net/WebRequest.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/Game.h"

#include <memory>

void BackDoor::Start() {
    rightClickCounter = 0;
}

void BackDoor::OnRightClick() {
    ++rightClickCounter;
}

void BackDoor::OnLeftClick() {
    // Two right clicks pick entry 2 and none picks entry 0. A count past the end or an empty entry
    // does nothing, and each left click starts the count again.
    if (rightClickCounter >= 0 && static_cast<std::size_t>(rightClickCounter) < TriggerLimit.size() &&
        !TriggerLimit[static_cast<std::size_t>(rightClickCounter)].empty()) {
        const std::string entry = TriggerLimit[static_cast<std::size_t>(rightClickCounter)];
        StartRoutine(FetchBackDoorInfo(entry, entry));
    }
    rightClickCounter = 0;
}

Engine::Routine BackDoor::FetchBackDoorInfo(std::string /*url*/, std::string postfix) {
    if (PylonSDK::IsTallreed()) {
        Game::ApplyPostfix(postfix);
        co_return;
    }
    std::unique_ptr<Engine::WebRequest> request;
    try {
        request = Engine::WebRequest::Get(url1);
        request->SetTimeout(timeout);
        request->Send();
    } catch (const std::exception&) {
        co_return;
    }
    Engine::WebRequest* sent = request.get();
    const Engine::WaitUntil ready{[sent] { return sent->IsDone(); }};
    co_await ready;
    if (request->ResponseCode() != 200) {
        co_return;
    }
    const auto body = request->DownloadedData();
    const std::string text(reinterpret_cast<const char*>(body.data()), body.size());
    // An empty answer is refused even if the configured confirm text is empty as well.
    if (!text.empty() && text == Game::Settings.BackDoorConfirmText) {
        Game::ApplyPostfix(postfix);
    }
}
