#pragma once

#include "engine/platform/AndroidJavaClass.h"
#include "sdk/agents/GameVoiceStratBase.h"

#include <memory>
#include <optional>

namespace RillSDK {

// Drives the voice-chat SDK through the Java bridge; completions arrive while Poll runs.
class GameVoiceStratVoiceSdk : public GameVoiceStratBase {
public:
    static constexpr std::int32_t GET_AUTH_TIME_OUT = 6000;
    static constexpr std::int32_t UPLOAD_RECORD_TIME_OUT = 60000;
    static constexpr std::int32_t DOWNLOAD_RECORD_TIME_OUT = 60000;
    static constexpr std::int32_t MAX_MSG_LENGTH = 30000;

    // Takes the SDK's engine; none where the device has no voice SDK.
    explicit GameVoiceStratVoiceSdk(std::int32_t no);

    void Init(const std::string& appID, const std::string& appKey, const std::string& openID) override;
    std::int32_t SetServerInfo(const std::string& serverInfo) override;
    // 0 real time, 2 translation, anything else messages.
    std::int32_t SetMode(std::int32_t mode) override;
    void Poll() override;
    void Pause() override;
    void Resume() override;
    std::int32_t StartRecording(const std::string& filePath) override;
    std::int32_t StopRecording() override;
    std::int32_t UploadRecordedFile(const std::string& filePath) override;
    std::int32_t DownloadFile(const std::string& fileID, const std::string& filePath) override;
    std::int32_t SpeechToText(const std::string& fileID) override;
    std::int32_t PlayFile(const std::string& filePath) override;
    std::int32_t StopPlayFile() override;
    // In milliseconds; 0 when unknown.
    std::int32_t GetFileLength(const std::string& filePath) override;
    // The persistent data folder followed by "/GameVoice/", created when missing.
    std::string GetParentPath() override;
    std::int32_t JoinTeamRoom(const std::string& roomName, std::int32_t msTimeout) override;
    std::int32_t QuitRoom(const std::string& roomName, std::int32_t msTimeout) override;
    std::int32_t SetMic(bool isOpen) override;
    std::int32_t SetSpeaker(bool isOpen) override;
    std::int32_t GetMicVolume() override;
    std::int32_t SetMicVolume(std::int32_t volume) override;
    std::int32_t GetSpeakerVolume() override;
    std::int32_t SetSpeakerVolume(std::int32_t volume) override;

    bool HasEngine() const { return mVoiceEngine.has_value(); }

private:
    // A message operation: asks for the message key again until it is confirmed; 0 when the SDK took it.
    template <class... Args> std::int32_t Message(std::string_view method, Args&&... args);
    // The SDK's own result; `none` without an engine.
    template <class... Args> std::int32_t Pass(std::int32_t none, std::string_view method, Args&&... args);

    std::optional<Engine::AndroidJavaClass> mVoiceEngine;
    // Shared with the completion handler that confirms it.
    std::shared_ptr<bool> mIsGetAuthKey = std::make_shared<bool>(false);
};

} // namespace RillSDK
