#pragma once

#include "diagnostics/RecordData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kits/FrameRateCounter.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

// Samples the frame rate once per period between StartRecord and StopRecord and writes the samples as a
// table into the persistent data folder.
class ClientDataRecorder : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ClientDataRecorder"; }

    // The scene object of the shared counter.
    static constexpr std::string_view CounterObjectName = "[FrameRateCounter]";

    void Init();
    void StartRecord(float period, std::string_view tag);
    // The sampling routine, not yet started.
    Engine::Routine RecordPeriodicity(float period);
    void RecordOnce();
    void StopRecord();
    void SaveDataToFile();

    // The file SaveDataToFile writes now.
    std::filesystem::path FilePath() const;
    // The table's text for the current samples.
    std::string TableText() const;

    float recordPeriod = 0;
    std::string recordTag;
    Engine::Ref<Kits::FrameRateCounter> fpsCounter;
    std::vector<RecordData> dataList;
    bool isRecording = false;
    Engine::RoutineHandle recordRoutine;
};

} // namespace BrixFramework
