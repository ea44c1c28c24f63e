#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "kits/JavaCallLog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {

// The voice-chat SDK behind the Java bridge: voice messages recorded to files, kept by the service under
// the file ids it gives, played back and turned into text, and team rooms. Every call answers 0 for
// success; completions wait until the next `poll` and then reach the registered listener.
class VoiceSdkShell {
public:
    static constexpr std::string_view ClassName = "com.saltmarch.kits.voice.GameVoiceEngine";
    static constexpr std::string_view ListenerInterface = "com.saltmarch.kits.voice.GameVoiceEngine$Notify";
    // The SDK's modes.
    static constexpr std::int32_t ModeRealTime = 0, ModeMessages = 1, ModeTranslation = 2;
    // The one success code of each completion kind; every other code is a failure.
    static constexpr std::int32_t KeyApplied = 7, UploadDone = 11, DownloadDone = 13, PlayDone = 21,
                                  SpeechDone = 25, JoinedRoom = 1, QuitRoom = 6, Failed = 4098;
    // A recorded second, in bytes.
    static constexpr std::int64_t BytesPerSecond = 1600;

    struct Device {
        std::string appId, appKey, openId, serverInfo;
        bool inited = false, paused = false, mic = false, speaker = false;
        std::int32_t mode = -1, maxMessageMs = 0, micVolume = 100, speakerVolume = 100;
        std::int32_t keyRequests = 0;
        std::string recording;
        std::set<std::string> rooms;
    };

    VoiceSdkShell();
    // Registers the Java class; the platform must be Android.
    void Install();
    // The message key is refused while set.
    void RefuseKey(bool refuse) { state->refuseKey = refuse; }
    // The id the service gives the next upload (empty: its own "vf-N").
    void SetNextFileId(std::string id) { state->nextFileId = std::move(id); }

    const Device& State() const { return state->device; }
    const JavaCallLog& Log() const { return state->log; }

private:
    struct Shared {
        Device device;
        Engine::AndroidJavaObject listener;
        std::vector<std::function<void(Engine::AndroidJavaObject&)>> due;
        std::map<std::string, std::string> stored;
        std::int32_t nextFile = 1;
        std::string nextFileId;
        bool refuseKey = false;
        JavaCallLog log;
    };
    std::shared_ptr<Shared> state;
};

} // namespace Kits
