#pragma once

#include "engine/platform/LogType.h"
#include "foundation/SingletonManagerBehaviour.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

// Keeps every engine log message: in a console log file under the data folder and in an on-screen board
// that shows a window of recent records, errors in red. A second list of temporary notes (LogError and
// the timing notes) reaches the file only on SaveTempLog. Every text is redacted before it is kept.
//
// The board's state lives here (its text, whether it is shown, the slider value); the widgets show it.
class BrixOutLog : public SingletonManagerBehaviour<BrixOutLog> {
public:
    std::string_view TypeName() const override { return "BrixFramework.BrixOutLog"; }

    // Exact message that is never recorded.
    static constexpr std::string_view AudioListenerMessage =
        "There are 2 audio listeners in the scene. Please ensure there is always exactly one audio listener "
        "in "
        "the scene.";
    static constexpr int BoardTail = 15;
    static constexpr int BoardWindow = 30;

    void HandleLog(std::string_view log, std::string_view trace, Engine::LogType type);
    void EnableLogBoard(bool isEnable);
    void ToggleLogBoard() { EnableLogBoard(!panelActive); }
    // Rebuilds the board text for a slider value from 0 (oldest) to 1 (newest).
    void DisplayLogText(float sliderPos);
    void ClearLogBoard();
    void SaveTempLog();

    // The slider widget's value change lands here.
    void SetSliderValue(float value);
    float SliderValue() const { return sliderValue; }
    bool IsBoardShown() const { return panelActive; }
    const std::string& LogText() const { return logText; }
    const std::filesystem::path& LogFilePath() const { return logFilePath; }

    static void LogError(std::string_view log);
    static void tSet();
    static void tSet2();
    static void tLog(std::string_view log);
    static void tLog2(std::string_view log);
    static const std::vector<std::string>& LogRecords() { return _logRecords; }
    static const std::vector<std::string>& TempRecords() { return _logTempRecords; }

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OpenFile();
    void WriteLine(std::string_view text);

    std::ofstream _fileWriter;
    std::filesystem::path logFilePath;
    float lastLogFlushTime = 0;
    int subscription = 0;
    std::string logText;
    bool panelActive = false;
    float sliderValue = 0;

    static inline std::vector<std::string> _logRecords;
    static inline std::vector<std::string> _logTempRecords;
    static inline float tStart = 0;
    static inline float tStart2 = 0;
};

} // namespace BrixFramework
