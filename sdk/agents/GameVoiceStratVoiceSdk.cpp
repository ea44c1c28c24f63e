/*
 * Drives the Java voice SDK through static calls and turns its callbacks into script events. Init
 * registers a listener and asks for the message key; onApplyMessageKey later sets a flag shared
 * with the message operations. Calls split in two: Message asks for the key while it is
 * unconfirmed and reduces the answer to 0 or 1, while Pass forwards the call and returns the SDK's
 * own number. Both give a fallback when the constructor found no SDK. Upload, download, playback,
 * speech and room results reach scripts through Raise.
 */
#include "sdk/agents/GameVoiceStratVoiceSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/AndroidJavaProxy.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "kits/JavaArgs.h"
#include "kits/VoiceSdkShell.h"
#include "sdk/agents/GameVoiceAgent.h"

#include <filesystem>

namespace RillSDK {

namespace {

using Sdk = Kits::VoiceSdkShell;
using Engine::JavaValue;
using Args = std::span<const JavaValue>;

// Before the message key is confirmed, every message operation asks for it again without waiting.
void EnsureKey(Engine::AndroidJavaClass& engine, const bool& hasKey) {
    if (!hasKey)
        engine.CallStatic<std::int32_t>("applyMessageKey", GameVoiceStratVoiceSdk::GET_AUTH_TIME_OUT);
}

std::int32_t FileLength(std::optional<Engine::AndroidJavaClass>& engine, const bool& hasKey,
                        const std::string& filePath) {
    // An empty path or a missing SDK counts as length 0, without a call into Java.
    if (filePath.empty() || !engine)
        return 0;
    EnsureKey(*engine, hasKey);
    const double seconds = engine->CallStatic<double>("getFileParam", filePath);
    // Seconds become whole milliseconds, cut rather than rounded: 2.5 gives 2500 and 1.2345 gives
    // 1234. A negative answer from the SDK becomes 0.
    return seconds < 0 ? 0 : static_cast<std::int32_t>(seconds * 1000);
}

void Raise(GameVoiceEventType event, std::int32_t ret, const std::string& text1, const std::string& text2,
           const std::string& text3) {
    GameVoiceAgent::SendLuaEvent(static_cast<std::int32_t>(event), ret, text1, text2, text3);
}

// The listener methods below all receive their result code as argument 0.
std::int32_t Code(Args a, std::string_view m) {
    return Kits::JavaArg<std::int32_t>(a, 0, m);
}
std::string Text(Args a, std::size_t i, std::string_view m) {
    return Kits::JavaArg<std::string>(a, i, m);
}

} // namespace

GameVoiceStratVoiceSdk::GameVoiceStratVoiceSdk(std::int32_t no) : GameVoiceStratBase(no) {
    try {
        // Looks the class up first, so that a missing one throws here and mVoiceEngine stays
        // empty. The other methods test that instead of catching exceptions themselves.
        Engine::JavaBridge::FindClass(Sdk::ClassName);
        mVoiceEngine.emplace(Sdk::ClassName);
    } catch (const Engine::JavaException&) {
        // No voice SDK on this device: every operation gives its failure value.
    }
}

// The order matters: application data comes before init, and the listener is set before the key is
// requested, so that the confirmation has somewhere to arrive. The SDK's result codes are not
// checked.
void GameVoiceStratVoiceSdk::Init(const std::string& appID, const std::string& appKey,
                                  const std::string& openID) {
    if (!mVoiceEngine)
        return;
    Engine::AndroidJavaClass& engine = *mVoiceEngine;
    engine.CallStatic<std::int32_t>("setAppInfo", appID, appKey, openID);
    engine.CallStatic<std::int32_t>("init");
    using Method = Engine::AndroidJavaProxy::Method;
    // Wraps a body that returns nothing into the form the proxy expects, answering Java with an
    // empty value.
    auto handler = [](std::function<void(Args, std::string_view)> body) -> Method {
        return [body = std::move(body)](Args a) {
            body(a, "voice completion");
            return JavaValue();
        };
    };
    // Joining and quitting differ just in event and success code, so one builder serves both. The
    // number in argument 2 is sent as text because the event has no second integer.
    auto room = [handler](GameVoiceEventType event, std::int32_t success) {
        return handler([event, success](Args a, std::string_view m) {
            Raise(event, Code(a, m) == success ? 0 : 1, Text(a, 1, m),
                  std::to_string(Kits::JavaArg<std::int32_t>(a, 2, m)), "");
        });
    };
    engine.CallStatic<std::int32_t>(
        "setNotify",
        Engine::AndroidJavaProxy::Create(
            std::string(Sdk::ListenerInterface),
            {{"onApplyMessageKey", handler([key = mIsGetAuthKey](Args a, std::string_view m) {
                  if (Code(a, m) == Sdk::KeyApplied)
                      *key = true;
              })},
             {"onUploadFile", handler([engine, key = mIsGetAuthKey](Args a, std::string_view m) mutable {
                  // The listener gets path then id, but the event sends id then path.
                  const std::string path = Text(a, 1, m), id = Text(a, 2, m);
                  std::int32_t ret = Code(a, m) == Sdk::UploadDone ? 0 : 1;
                  std::string length = "-1";
                  if (ret == 0) {
                      std::optional<Engine::AndroidJavaClass> sdk(engine);
                      // Measured before the rename, while the file still has this path. A 2.5
                      // second recording gives "2500"; a failed upload keeps "-1".
                      length = std::to_string(FileLength(sdk, *key, path));
                      // The service's id names the file: one that could leave its folder is refused.
                      if (!RenameBase(path, id)) {
                          Engine::Log::Error("voice: refused the file id the service gave an upload");
                          // A refused id is reported like a failed upload, although the SDK gave
                          // its success code; the file keeps its old name.
                          ret = 1;
                          length = "-1";
                      }
                  }
                  Raise(GameVoiceEventType::UploadFinish, ret, id, path, length);
              })},
             {"onDownloadFile", handler([](Args a, std::string_view m) {
                  // Arguments 2 and 1 are swapped on purpose of order: the script gets the id
                  // before the path, as in the upload event.
                  Raise(GameVoiceEventType::DownloadFinish, Code(a, m) == Sdk::DownloadDone ? 0 : 1,
                        Text(a, 2, m), Text(a, 1, m), "");
              })},
             {"onPlayRecordedFile", handler([](Args a, std::string_view m) {
                  Raise(GameVoiceEventType::PlayFinish, Code(a, m) == Sdk::PlayDone ? 0 : 1, Text(a, 1, m),
                        "", "");
              })},
             {"onSpeechToText", handler([](Args a, std::string_view m) {
                  // The recognised text travels as the second text, after the file id.
                  Raise(GameVoiceEventType::SpeechToTextFinish, Code(a, m) == Sdk::SpeechDone ? 0 : 1,
                        Text(a, 1, m), Text(a, 2, m), "");
              })},
             {"onJoinRoom", room(GameVoiceEventType::JoinRoomFinish, Sdk::JoinedRoom)},
             {"onQuitRoom", room(GameVoiceEventType::QuitRoomFinish, Sdk::QuitRoom)}}));
    // Translation is the mode in force until a script calls SetMode.
    engine.CallStatic<std::int32_t>("setMode", Sdk::ModeTranslation);
    // The first request for the key; its outcome comes later through onApplyMessageKey.
    engine.CallStatic<std::int32_t>("applyMessageKey", GET_AUTH_TIME_OUT);
    engine.CallStatic<std::int32_t>("setMaxMessageLength", MAX_MSG_LENGTH);
}

// For operations that need the message key. Any SDK answer other than 0 becomes 1, so the exact
// code is lost, and a missing SDK also gives 1. A result of 0 means the request was accepted, not
// that it has finished.
template <class... Args>
std::int32_t GameVoiceStratVoiceSdk::Message(std::string_view method, Args&&... args) {
    if (!mVoiceEngine)
        return 1;
    EnsureKey(*mVoiceEngine, *mIsGetAuthKey);
    return mVoiceEngine->CallStatic<std::int32_t>(method, std::forward<Args>(args)...) == 0 ? 0 : 1;
}

// For calls that need no message key. The SDK's number comes back unchanged, and none is what the
// caller gets without an SDK, so each caller picks a value that suits its own meaning.
template <class... Args>
std::int32_t GameVoiceStratVoiceSdk::Pass(std::int32_t none, std::string_view method, Args&&... args) {
    return mVoiceEngine ? mVoiceEngine->CallStatic<std::int32_t>(method, std::forward<Args>(args)...) : none;
}

std::int32_t GameVoiceStratVoiceSdk::SetServerInfo(const std::string& serverInfo) {
    return Pass(1, "setServerInfo", serverInfo);
}
std::int32_t GameVoiceStratVoiceSdk::SetMode(std::int32_t mode) {
    // Mode 1 and unknown numbers alike select messages: 7 acts as 1.
    return Pass(1, "setMode",
                mode == 0   ? Sdk::ModeRealTime
                : mode == 2 ? Sdk::ModeTranslation
                            : Sdk::ModeMessages);
}
void GameVoiceStratVoiceSdk::Poll() {
    // The fallback has no effect here, nor in Pause and Resume, since the result is dropped.
    Pass(0, "poll");
}
void GameVoiceStratVoiceSdk::Pause() {
    Pass(0, "pause");
}
void GameVoiceStratVoiceSdk::Resume() {
    Pass(0, "resume");
}
std::int32_t GameVoiceStratVoiceSdk::StartRecording(const std::string& filePath) {
    return Message("startRecording", filePath);
}
std::int32_t GameVoiceStratVoiceSdk::StopRecording() {
    return Message("stopRecording");
}
std::int32_t GameVoiceStratVoiceSdk::UploadRecordedFile(const std::string& filePath) {
    // The call returns before the upload ends; onUploadFile then renames the file and raises
    // UploadFinish.
    return Message("uploadRecordedFile", filePath, UPLOAD_RECORD_TIME_OUT);
}
std::int32_t GameVoiceStratVoiceSdk::DownloadFile(const std::string& fileID, const std::string& filePath) {
    return Message("downloadFile", fileID, filePath, DOWNLOAD_RECORD_TIME_OUT);
}
std::int32_t GameVoiceStratVoiceSdk::SpeechToText(const std::string& fileID) {
    return Message("speechToText", fileID, 0, GET_AUTH_TIME_OUT);
}
std::int32_t GameVoiceStratVoiceSdk::PlayFile(const std::string& filePath) {
    return Message("playFile", filePath);
}
std::int32_t GameVoiceStratVoiceSdk::StopPlayFile() {
    return Message("stopPlayFile");
}
std::int32_t GameVoiceStratVoiceSdk::GetFileLength(const std::string& filePath) {
    // Shares its calculation with the upload event, so both report a recording in the same
    // milliseconds.
    return FileLength(mVoiceEngine, *mIsGetAuthKey, filePath);
}
std::string GameVoiceStratVoiceSdk::GetParentPath() {
    const std::string path = Engine::Application::PersistentDataPath() + "/GameVoice/";
    std::error_code ignored;
    // A failure is swallowed and the path returned anyway; LimitFilesSize then finds no folder and
    // does nothing.
    std::filesystem::create_directories(path, ignored);
    return path;
}
std::int32_t GameVoiceStratVoiceSdk::JoinTeamRoom(const std::string& roomName, std::int32_t msTimeout) {
    // The room timeout comes from the caller, unlike the fixed ones of the message operations. The
    // event for the outcome is raised by onJoinRoom.
    return Pass(1, "joinTeamRoom", roomName, msTimeout);
}
std::int32_t GameVoiceStratVoiceSdk::QuitRoom(const std::string& roomName, std::int32_t msTimeout) {
    return Pass(1, "quitRoom", roomName, msTimeout);
}
std::int32_t GameVoiceStratVoiceSdk::SetMic(bool isOpen) {
    // The SDK has separate methods for on and off, so the flag selects the name instead of being
    // passed.
    return Pass(1, isOpen ? "openMic" : "closeMic");
}
std::int32_t GameVoiceStratVoiceSdk::SetSpeaker(bool isOpen) {
    return Pass(1, isOpen ? "openSpeaker" : "closeSpeaker");
}
std::int32_t GameVoiceStratVoiceSdk::GetMicVolume() {
    // Falls back to -1, because the 1 used elsewhere could be read as a real level.
    return Pass(-1, "getMicLevel");
}
std::int32_t GameVoiceStratVoiceSdk::SetMicVolume(std::int32_t volume) {
    return Pass(1, "setMicVolume", volume);
}
std::int32_t GameVoiceStratVoiceSdk::GetSpeakerVolume() {
    return Pass(-1, "getSpeakerLevel");
}
std::int32_t GameVoiceStratVoiceSdk::SetSpeakerVolume(std::int32_t volume) {
    return Pass(1, "setSpeakerVolume", volume);
}

} // namespace RillSDK
