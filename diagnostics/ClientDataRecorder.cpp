/*
 * A coroutine samples the counter at a fixed interval. Init finds or creates the counter,
 * StartRecord drops the old samples and starts RecordPeriodicity, which calls RecordOnce after
 * each wait, and StopRecord ends the loop and saves the table. Init has to run before StartRecord,
 * because it empties dataList and clears isRecording. The counter's average is reset when the
 * routine begins and after each sample, so every row starts a fresh average.
 */
#include "diagnostics/ClientDataRecorder.h"

#include "diagnostics/DiagnosticsFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

#include <cstdio>

namespace BrixFramework {

void ClientDataRecorder::Init() {
    Engine::GameObject* counterObject = Engine::GameObject::Find(CounterObjectName);
    if (counterObject == nullptr) {
        counterObject = &Engine::GameObject::Create(CounterObjectName);
        counterObject->AddComponent<Kits::FrameRateCounter>();
        Engine::SceneManager::DontDestroyOnLoad(*counterObject);
    }
    Kits::FrameRateCounter* counter = counterObject->GetComponent<Kits::FrameRateCounter>();
    // Reached only when an object of that name already existed without the component; the main
    // camera is then preferred as host over that object.
    if (counter == nullptr) {
        if (Engine::Camera* camera = Engine::Camera::Main()) {
            counter = &camera->GetGameObject().AddComponent<Kits::FrameRateCounter>();
        } else {
            counter = &counterObject->AddComponent<Kits::FrameRateCounter>();
        }
    }
    counter->deviceInfoEnabled = false;
    counter->memoryEnabled = false;
    fpsCounter = counter;
    recordPeriod = 0.5f;
    dataList.clear();
    isRecording = false;
}

void ClientDataRecorder::StartRecord(float period, std::string_view tag) {
    if (fpsCounter) {
        fpsCounter->fpsUpdateInterval = period;
    }
    recordPeriod = period;
    recordTag = std::string(tag);
    dataList.clear();
    isRecording = true;
    // On a restart without StopRecord the previous loop would keep running beside the new one, and
    // both would append to dataList.
    if (recordRoutine) {
        StopRoutine(recordRoutine);
    }
    recordRoutine = StartRoutine(RecordPeriodicity(recordPeriod));
}

Engine::Routine ClientDataRecorder::RecordPeriodicity(float period) {
    if (fpsCounter) {
        fpsCounter->ResetAverage();
    }
    while (isRecording) {
        // The wait comes first, so a recording stopped within its first period has no samples and
        // its file holds just the header.
        co_await Engine::WaitForSeconds{period};
        RecordOnce();
    }
}

void ClientDataRecorder::RecordOnce() {
    RecordData sample;
    // Without a counter a row is still added, with only its frame number filled in.
    if (Kits::FrameRateCounter* counter = fpsCounter.Get()) {
        sample.AverageFps = static_cast<float>(counter->LastAverage());
        sample.MemoryUsage = counter->LastTotalMemory();
        sample.CurrentFps = static_cast<float>(counter->LastValue());
        counter->ResetAverage();
    }
    sample.FrameCount = Engine::Time::FrameCount();
    dataList.push_back(sample);
}

void ClientDataRecorder::StopRecord() {
    isRecording = false;
    if (recordRoutine) {
        StopRoutine(recordRoutine);
        recordRoutine = {};
    }
    SaveDataToFile();
}

std::string ClientDataRecorder::TableText() const {
    std::string text = "id,平均fps,瞬时fps,所在帧\n";
    for (size_t i = 0; i < dataList.size(); ++i) {
        const RecordData& d = dataList[i];
        text += std::to_string(i) + "," + DiagnosticsFile::Number(d.AverageFps) + "," +
                DiagnosticsFile::Number(d.CurrentFps) + "," + std::to_string(d.FrameCount) + "\n";
    }
    return text;
}

std::filesystem::path ClientDataRecorder::FilePath() const {
    // A 24-hour hour, so that runs twelve hours apart keep their own files.
    const Engine::LocalTime t = Engine::LocalTime::Now();
    char stamp[32];
    // The stamp ends at the minute: tag "client" on day 5 at 7:09 gives a name ending in
    // "-05-0709.csv", and a second save with that tag in the same minute replaces the first.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
    return Engine::Application::PersistentDataPath() + "/FpsRecorder_" +
           DiagnosticsFile::CleanName(recordTag) + "_" + stamp + ".csv";
}

void ClientDataRecorder::SaveDataToFile() {
    // Failures leave the samples in place for a later try; nothing is reported.
    DiagnosticsFile::WriteText(FilePath(), TableText(), true);
}

} // namespace BrixFramework
