/*
 * Moves each chat line through a row and an item that are freed at different times. AddBullet
 * draws a random free row and calls Show, or queues the line when it cannot be shown now. Show
 * takes an item from the cache, sets its shader values and starts Release, which first frees the
 * row, then shows the next queued line, and later returns the item. availableRowNum must match the
 * number of true flags in rowAvailable, so the two change together. Awake has to run first, since
 * it builds the rows, cache and queue.
 */
#include "widgets/BulletScreen.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "foundation/QuernExtensions.h"
#include "foundation/Yielders.h"
#include "ui/EmojiText.h"
#include "ui/EmojiTextScanner.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework {

const std::array<std::string_view, 20> BulletScreen::BulletsTest = {"Hello everyone!",
                                                                    "Who wants to team up?",
                                                                    "[-1#guild:12#Join our guild]",
                                                                    "Nice shot",
                                                                    "LOL",
                                                                    "Boss in five minutes",
                                                                    "Anyone selling ore?",
                                                                    "gg",
                                                                    "First!",
                                                                    "Where is the market?",
                                                                    "Thanks for the help",
                                                                    "[ok]",
                                                                    "Raid tonight at nine",
                                                                    "Need a healer",
                                                                    "That was close",
                                                                    "See you tomorrow",
                                                                    "New event is live",
                                                                    "How do I get there?",
                                                                    "Welcome back",
                                                                    "Good luck all"};

void BulletScreen::Awake() {
    if (StartTimeID == -1) {
        StartTimeID = Engine::Shader::PropertyToID("_StartTime");
        UVSpeedID = Engine::Shader::PropertyToID("_UVSpeed");
    }
    const int rows = std::max(0, TotalRowCount);
    rowSpeeds.assign(static_cast<size_t>(rows), 0);
    rowPosY.assign(static_cast<size_t>(rows), 0);
    rowAvailable.assign(static_cast<size_t>(rows), true);
    // Rows run downwards from the start: with 12 rows and a scale of 0.9 the step is -81 and the
    // start -54, so they sit at -54, -135 and on to -945.
    const auto step = static_cast<int>(std::trunc(HeightScale * -1080.0f / static_cast<float>(rows)));
    const auto start = static_cast<int>(std::trunc((1 - HeightScale) * -1080.0f * 0.5f));
    for (int i = 0; i < rows; ++i) {
        rowPosY[static_cast<size_t>(i)] = start + i * step;
        float r = Engine::Random::Range(-SpeedRandomRatio, SpeedRandomRatio);
        // Despite its name this holds seconds, not a speed: 15 with a ratio of 0.2 gives a value
        // between 12 and 18, kept for the row.
        rowSpeeds[static_cast<size_t>(i)] = DefaultDuartion + r * DefaultDuartion;
    }
    availableRowNum = rows;
    bCache = std::make_unique<BulletsCache>(BulletTemplate.Get());
    textQueue = std::make_unique<CircularStringQueue>(TextQueueCapacity, true);
}

void BulletScreen::OnDisable() {
    ClearAll();
}

void BulletScreen::AddBullet(std::string_view text, int type) {
    if (text.empty() || !textQueue) {
        return;
    }
    // Queued lines are taken out only by Release, so a line added while the component is inactive
    // waits until some later line frees a row.
    if (availableRowNum <= 0 || !IsActiveAndEnabled()) {
        textQueue->EnQueue(text, type);
        return;
    }
    Show(text, DrawRow());
}

void BulletScreen::ClearByType(int type) {
    if (textQueue) {
        textQueue->ClearByType(type);
    }
}

int BulletScreen::DrawRow() {
    int k = Engine::Random::Range(0, availableRowNum);
    for (size_t i = 0; i < rowAvailable.size(); ++i) {
        // k counts down over free rows only: with rows 1, 4 and 6 free and k at 1, row 1 is passed
        // over and row 4 taken.
        if (rowAvailable[i] && k-- == 0) {
            rowAvailable[i] = false;
            --availableRowNum;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void BulletScreen::Show(std::string_view text, int row) {
    if (row < 0) {
        return;
    }
    const auto r = static_cast<size_t>(row);
    Quern::UI::EmojiText* item = bCache->Fetch(GetTransform());
    if (item == nullptr) {
        // No item to show the line on: the row is free again rather than blocked until a full clear.
        rowAvailable[r] = true;
        ++availableRowNum;
        return;
    }
    const float d = rowSpeeds[r];
    item->SetText(text);
    Engine::Material& material = item->GetMaterial();
    // A reused item's material still holds the values of its last flight, so both are set again.
    material.SetFloat(StartTimeID, Engine::Time::TimeSinceLevelLoad());
    material.SetFloat(UVSpeedID, d);
    Quern::QuernExtensions::SetLocalPositionY(item->GetTransform(), static_cast<float>(rowPosY[r]));
    const auto length = static_cast<float>(Quern::UI::EmojiTextScanner::Utf16Length(text));
    // The row stays closed for the text's share of the flight, at least one second: with 15
    // seconds and a maximum of 40, a 20-unit line holds the row for 7.5 seconds and its item for
    // another 7.4.
    const float t = std::max(1.0f, d * std::min(length, MaxTextLength) / MaxTextLength);
    StartRoutine(Release(t, d - t - 0.1f, Engine::Ref<Quern::UI::EmojiText>(item), row));
}

Engine::Routine BulletScreen::Release(float rowTime, float rest, Engine::Ref<Quern::UI::EmojiText> item,
                                      int row) {
    co_await *BrixUtils::Yielders::GetWaitForSeconds(rowTime);
    rowAvailable[static_cast<size_t>(row)] = true;
    ++availableRowNum;
    // Showing the next line starts another Release, so the queue drains as rows come free.
    if (std::optional<std::string> next = textQueue->DeQueue(); next && availableRowNum > 0) {
        Show(*next, DrawRow());
    }
    co_await *BrixUtils::Yielders::GetWaitForSeconds(rest);
    // The item may have been destroyed during the waits; the Ref then gives null, which Return
    // ignores.
    bCache->Return(item.Get());
}

void BulletScreen::ClearAll() {
    // Stopping comes first: a Release left waiting would free its row a second time and push
    // availableRowNum above the row count.
    StopAllRoutines();
    if (bCache) {
        bCache->Clear();
    }
    if (textQueue) {
        textQueue->Clear();
    }
    Engine::Transform& self = GetTransform();
    // Items in flight are not in the cache, so they are found as children; anything else parented
    // here is destroyed as well.
    for (int i = self.ChildCount() - 1; i >= 0; --i) {
        Engine::Object::Destroy(&self.GetChild(i).GetGameObject());
    }
    std::fill(rowAvailable.begin(), rowAvailable.end(), true);
    availableRowNum = static_cast<int>(rowAvailable.size());
}

void BulletScreen::TestBullet() {
    if (IsActiveAndEnabled()) {
        StartRoutine(RunTest());
    }
}

Engine::Routine BulletScreen::RunTest() {
    for (int n = 0; n < 50; ++n) {
        int type = Engine::Random::Range(0, 4);
        std::string line = std::to_string(testIndex + n) + "  " + std::to_string(type) + "  " +
                           std::string(BulletsTest[static_cast<size_t>(Engine::Random::Range(0, 20))]);
        AddBullet(line, type);
        co_await *BrixUtils::Yielders::GetWaitForSeconds(Engine::Random::Range(0.1f, 5.0f));
    }
    // Only a full run moves the numbering on: the first counts 0 to 49, the next 50 to 99.
    testIndex += 50;
}

void BulletScreen::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<BulletScreen>("BulletScreen");
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "TotalRowCount", &BulletScreen::TotalRowCount);
    R::AddField(type, "DefaultDuartion", &BulletScreen::DefaultDuartion);
    R::AddField(type, "SpeedRandomRatio", &BulletScreen::SpeedRandomRatio);
    R::AddField(type, "TextQueueCapacity", &BulletScreen::TextQueueCapacity);
    R::AddField(type, "MaxTextLength", &BulletScreen::MaxTextLength);
    R::AddField(type, "HeightScale", &BulletScreen::HeightScale);
    R::AddReference(type, "BulletTemplate", &BulletScreen::BulletTemplate);
}

} // namespace BrixFramework
