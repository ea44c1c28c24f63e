#pragma once

#include "engine/core/LogType.h"
#include "engine/core/Ref.h"
#include "foundation/SingletonManagerBehaviour.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Slider;
class Text;
} // namespace Engine

namespace BrixFramework {

// Keeps every engine log message: in a console log file under the data folder and in an on-screen board
// that shows a window of recent records, errors in red. A second list of temporary notes (LogError and
// the timing notes) reaches the file only on SaveTempLog. Every text is redacted before it is kept.
//
// The board's widgets are children of its object: the panel "Image" with the text "Image/Text", the first
// slider below the object, and the buttons "Button" (show/hide), "SaveButton" and "ClearButton". Any of them
// may be missing; the board's state (text, shown flag, slider value) is kept here as well.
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
    void ToggleLogBoard() { EnableLogBoard(!IsBoardShown()); }
    // Rebuilds the board text for a slider value from 0 (oldest) to 1 (newest).
    void DisplayLogText(float sliderPos);
    void ClearLogBoard();
    void SaveTempLog();

    // Moves the slider (0 to 1) and rebuilds the text.
    void SetSliderValue(float value);
    float SliderValue() const;
    bool IsBoardShown() const;
    const std::string& LogText() const { return boardText; }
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
    void FindWidgets();
    void ConnectWidgets();

    std::ofstream _fileWriter;
    std::filesystem::path logFilePath;
    float lastLogFlushTime = 0;
    int subscription = 0;
    std::string boardText;
    bool panelActive = false;
    float sliderValue = 0;
    Engine::Ref<Engine::Text> logText;
    Engine::Ref<Engine::GameObject> logPanel;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Button> btnShow;
    Engine::Ref<Engine::Button> btnSave;
    Engine::Ref<Engine::Button> btnClear;

    static inline std::vector<std::string> _logRecords;
    static inline std::vector<std::string> _logTempRecords;
    static inline float tStart = 0;
    static inline float tStart2 = 0;
};

} // namespace BrixFramework
