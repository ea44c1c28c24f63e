#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <optional>
#include <string>

namespace RillSDK {

// Voice messages and team rooms; owns the voice folder and its trimming.
class GameVoiceStratBase : public PluginStrategy {
public:
    // The folder total above which LimitFilesSize trims.
    static constexpr std::uintmax_t VoiceFolderMaxSize = 20971520;
    // What the newest top-level files may add up to before the older ones go.
    static constexpr std::uintmax_t VoiceFolderKeptSize = 10485760;

    explicit GameVoiceStratBase(std::int32_t no) : strategyNo(no) {}

    virtual void Init(const std::string& appID, const std::string& appKey, const std::string& openID) = 0;
    virtual std::int32_t SetServerInfo(const std::string& serverInfo) = 0;
    virtual std::int32_t SetMode(std::int32_t mode) = 0;
    virtual void Poll() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual std::int32_t StartRecording(const std::string& filePath) = 0;
    virtual std::int32_t StopRecording() = 0;
    virtual std::int32_t UploadRecordedFile(const std::string& filePath) = 0;
    virtual std::int32_t DownloadFile(const std::string& fileID, const std::string& filePath) = 0;
    virtual std::int32_t SpeechToText(const std::string& fileID) = 0;
    virtual std::int32_t PlayFile(const std::string& filePath) = 0;
    virtual std::int32_t StopPlayFile() = 0;
    virtual std::int32_t GetFileLength(const std::string& filePath) = 0;
    virtual std::string GetParentPath() = 0;
    virtual std::int32_t JoinTeamRoom(const std::string& roomName, std::int32_t msTimeout) = 0;
    virtual std::int32_t QuitRoom(const std::string& roomName, std::int32_t msTimeout) = 0;
    virtual std::int32_t SetMic(bool isOpen) = 0;
    virtual std::int32_t SetSpeaker(bool isOpen) = 0;
    virtual std::int32_t GetMicVolume() = 0;
    virtual std::int32_t SetMicVolume(std::int32_t volume) = 0;
    virtual std::int32_t GetSpeakerVolume() = 0;
    virtual std::int32_t SetSpeakerVolume(std::int32_t volume) = 0;

    // Above VoiceFolderMaxSize in all, keeps the newest top-level files up to and including the one that
    // passes VoiceFolderKeptSize and deletes the older ones; files in subfolders only count.
    void LimitFilesSize();

    // Renames the file's base name to `baseName`, folder and extension kept; gives the new path. A name
    // that is empty, "." or "..", or holds a separator is refused (none) and nothing is renamed.
    static std::optional<std::string> RenameBase(const std::string& filePath, const std::string& baseName);

    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
