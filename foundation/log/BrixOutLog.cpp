/*
 * Collects engine log messages into a file and an on-screen board. Awake opens the file,
 * subscribes to the log and finds the widgets; Start then connects them and hides the board.
 * HandleLog appends to the shared record list and writes to the file at once, whereas LogError
 * fills the record list and the temporary list without touching the file. The board text is not
 * rebuilt when a record arrives, only when the board is shown, the slider is set or moved, or the
 * records are cleared. The lists and timing marks are static, so the static methods work without
 * an instance.
 */
#include "foundation/log/BrixOutLog.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/LogRedactor.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "foundation/loaders/QResourceModule.h"

#include <algorithm>

namespace BrixFramework {

namespace {

std::string_view KindName(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
        return "Error";
    case Engine::LogType::Assert:
        return "Assert";
    case Engine::LogType::Warning:
        return "Warning";
    case Engine::LogType::Exception:
        return "Exception";
    case Engine::LogType::Log:
        // Leaves the switch for the common return, which also covers a value outside the enum.
        break;
    }
    return "Log";
}

// Searches the whole record, not just its kind, so a plain message that mentions an error also
// turns red.
bool IsRed(std::string_view record) {
    const std::string lower = Engine::AsciiCase::Lower(record);
    return lower.find("error") != std::string::npos || lower.find("exception") != std::string::npos;
}

template <class T> T* ChildComponent(const Engine::Transform& root, std::string_view path) {
    Engine::Transform* child = root.Find(path);
    return child != nullptr ? child->GetGameObject().GetComponent<T>() : nullptr;
}

} // namespace

void BrixOutLog::Awake() {
    // Must come before the subscription: the file is then ready for the first record.
    OpenFile();
    subscription = Engine::Log::Subscribe([this](std::string_view message, std::string_view trace,
                                                 Engine::LogType type) { HandleLog(message, trace, type); },
                                          false);
    FindWidgets();
}

void BrixOutLog::FindWidgets() {
    const Engine::Transform& board = GetTransform();
    logText = ChildComponent<Engine::Text>(board, "Image/Text");
    if (Engine::Transform* panel = board.Find("Image")) {
        logPanel = &panel->GetGameObject();
    }
    // The slider may sit hidden in the template, as the board starts hidden.
    slider = GetGameObject().GetComponentInChildren<Engine::Slider>(true);
    btnShow = ChildComponent<Engine::Button>(board, "Button");
    btnSave = ChildComponent<Engine::Button>(board, "SaveButton");
    btnClear = ChildComponent<Engine::Button>(board, "ClearButton");
}

// The widgets may outlive this component, so their listeners hold it by handle.
void BrixOutLog::ConnectWidgets() {
    Engine::Ref<BrixOutLog> self(this);
    // Wraps a member function as a listener that looks the component up on each click and does
    // nothing once it is gone.
    auto call = [self](void (BrixOutLog::*op)()) {
        return [self, op] {
            if (BrixOutLog* log = self.Get()) {
                (log->*op)();
            }
        };
    };
    if (Engine::Button* b = btnShow.Get()) {
        b->onClick.AddListener(call(&BrixOutLog::ToggleLogBoard));
    }
    if (Engine::Button* b = btnSave.Get()) {
        b->onClick.AddListener(call(&BrixOutLog::SaveTempLog));
    }
    if (Engine::Button* b = btnClear.Get()) {
        b->onClick.AddListener(call(&BrixOutLog::ClearLogBoard));
    }
    if (Engine::Slider* s = slider.Get()) {
        s->onValueChanged.AddListener([self](float value) {
            if (BrixOutLog* log = self.Get()) {
                // Kept so that SliderValue still has the last position if the slider disappears.
                log->sliderValue = value;
                log->DisplayLogText(value);
            }
        });
    }
}

void BrixOutLog::OpenFile() {
    std::filesystem::path folder = Quern::QResourceModule::GetAppDataPath() + "//log//console";
    Engine::LocalTime now = Engine::LocalTime::Now();
    logFilePath =
        folder.string() + Engine::TextFormat::Format("/console_log_{0}_{1}_{2}__{3}h_{4}m.log", now.year,
                                                     now.month, now.day, now.hour, now.minute);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The name is only exact to the minute, so a second start within that minute replaces the
    // earlier file. Errors from these two calls are ignored because the open below shows whether
    // the file is usable.
    std::filesystem::remove(logFilePath, ec);
    _fileWriter.open(logFilePath, std::ios::binary | std::ios::trunc);
    // Without a file the board still works; the failure is told before this log listens.
    if (!_fileWriter) {
        Engine::Log::Warning("console log file cannot be created: " + logFilePath.string());
        return;
    }
    // The UTF-8 byte order mark has to be the first thing in the file, which holds because no
    // record can arrive before the subscription.
    _fileWriter << "\xEF\xBB\xBF";
}

void BrixOutLog::Start() {
    // Connected before the slider is first set, so a change made there already reaches the
    // listener.
    ConnectWidgets();
    SetSliderValue(0);
    EnableLogBoard(false);
}

void BrixOutLog::WriteLine(std::string_view text) {
    if (_fileWriter.is_open()) {
        _fileWriter << text << '\n';
    }
}

void BrixOutLog::HandleLog(std::string_view log, std::string_view trace, Engine::LogType type) {
    if (log == AudioListenerMessage) {
        return;
    }
    // The engine log has masked both texts already.
    std::string record = "[[" + std::string(KindName(type)) + "] " + std::string(log);
    // Only stored here; the visible text stays as it is until the next rebuild.
    _logRecords.push_back(record);
    WriteLine(record);
    WriteLine(trace);
    WriteLine("#END\n");
}

void BrixOutLog::EnableLogBoard(bool isEnable) {
    panelActive = isEnable;
    if (Engine::GameObject* panel = logPanel.Get()) {
        panel->SetActive(isEnable);
    }
    if (Engine::Slider* s = slider.Get()) {
        s->GetGameObject().SetActive(isEnable);
    }
    // Records may have arrived while the board was hidden, so the text is brought up to date on
    // showing.
    if (isEnable) {
        DisplayLogText(SliderValue());
    }
}

bool BrixOutLog::IsBoardShown() const {
    Engine::GameObject* panel = logPanel.Get();
    // The panel's own state wins over the flag, since the panel can be switched without going
    // through EnableLogBoard.
    return panel != nullptr ? panel->ActiveSelf() : panelActive;
}

float BrixOutLog::SliderValue() const {
    Engine::Slider* s = slider.Get();
    return s != nullptr ? s->Value() : sliderValue;
}

void BrixOutLog::SetSliderValue(float value) {
    sliderValue = std::clamp(value, 0.0f, 1.0f);
    // The slider tells its listeners only of a change; the text is rebuilt either way.
    if (Engine::Slider* s = slider.Get()) {
        s->SetValue(sliderValue);
    }
    DisplayLogText(SliderValue());
}

void BrixOutLog::DisplayLogText(float sliderPos) {
    int count = static_cast<int>(_logRecords.size());
    // The slider picks the first record, but never later than 15 before the end, so the newest
    // position still fills part of the board. With 100 records, 0.5 shows indices 50 to 79 and 1
    // gives min(100, 85), so 85 to 99. With 10 records the start is 0 and all are shown.
    int start =
        std::min(static_cast<int>(static_cast<float>(count) * sliderPos), std::max(0, count - BoardTail));
    start = std::max(start, 0);
    int end = std::min(start + BoardWindow, count);
    std::string text;
    for (int i = start; i < end; ++i) {
        const std::string& record = _logRecords[static_cast<size_t>(i)];
        if (IsRed(record)) {
            text += "<color=\"red\">" + record + "</color>\n";
        } else {
            text += record + "\n";
        }
    }
    boardText = std::move(text);
    if (Engine::Text* widget = logText.Get()) {
        widget->SetText(boardText);
    }
}

void BrixOutLog::ClearLogBoard() {
    // Emptied before the slider is reset, because that reset rebuilds the text from this list.
    _logRecords.clear();
    SetSliderValue(0);
    // Notes not yet saved are dropped too and will not reach the file.
    _logTempRecords.clear();
}

void BrixOutLog::SaveTempLog() {
    for (const std::string& record : _logTempRecords) {
        WriteLine(record);
    }
    // Cleared after writing so that a second save does not repeat the notes.
    _logTempRecords.clear();
}

void BrixOutLog::Update() {
    float now = Engine::Time::RealtimeSinceStartup();
    // Flushing at most about every two seconds limits disk work; a crash can lose what was written
    // since the last flush.
    if (now - lastLogFlushTime > 2.0f) {
        _fileWriter.flush();
        lastLogFlushTime = now;
    }
}

void BrixOutLog::OnDestroy() {
    // The subscribed lambda holds a raw this, so it has to be removed before the component goes
    // away.
    Engine::Log::Unsubscribe(subscription);
    _logRecords.clear();
    _logTempRecords.clear();
    _fileWriter.close();
}

void BrixOutLog::LogError(std::string_view log) {
    // These notes bypass the engine log, so they are masked here. The prefix also makes IsRed
    // colour each of them red.
    std::string record = "[Error] " + Engine::LogRedactor::Redact(log);
    _logRecords.push_back(record);
    _logTempRecords.push_back(std::move(record));
}

void BrixOutLog::tSet() {
    tStart = Engine::Time::RealtimeSinceStartup();
}

void BrixOutLog::tSet2() {
    tStart2 = Engine::Time::RealtimeSinceStartup();
}

void BrixOutLog::tLog(std::string_view log) {
    // With tSet at 12.5 s and this call at 14 s, the note starts with T:1.5000. If tSet was not
    // called, the mark is 0 and the time counts from startup.
    LogError(
        Engine::TextFormat::Format("T:{0:0.0000} {1}", Engine::Time::RealtimeSinceStartup() - tStart, log));
}

void BrixOutLog::tLog2(std::string_view log) {
    LogError(
        Engine::TextFormat::Format("T2:{0:0.0000} {1}", Engine::Time::RealtimeSinceStartup() - tStart2, log));
}

// Resets the static state only; an existing component keeps its file, widgets and board text.
void BrixOutLog::ResetForTests() {
    _logRecords.clear();
    _logTempRecords.clear();
    tStart = 0;
    tStart2 = 0;
}

} // namespace BrixFramework

namespace {

// Registered during static initialisation, before any component has to exist.
const bool resetRegistered = Engine::ResetRegistry::Add("BrixFramework::BrixOutLog",
                                                        [] { BrixFramework::BrixOutLog::ResetForTests(); });

} // namespace
