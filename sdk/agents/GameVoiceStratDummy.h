#pragma once

#include "sdk/agents/GameVoiceStratBase.h"

namespace RillSDK {

// Simulates every result at once: events are raised inside the call, before it returns.
class GameVoiceStratDummy : public GameVoiceStratBase {
public:
    explicit GameVoiceStratDummy(std::int32_t no) : GameVoiceStratBase(no) {}

    void Init(const std::string&, const std::string&, const std::string&) override {}
    std::int32_t SetServerInfo(const std::string&) override { return 0; }
    std::int32_t SetMode(std::int32_t) override { return 0; }
    void Poll() override {}
    void Pause() override {}
    void Resume() override {}
    // Creates (or empties) the file; answers 1.
    std::int32_t StartRecording(const std::string& filePath) override;
    std::int32_t StopRecording() override { return 0; }
    // Renames the file's base name to a new GUID and raises UploadFinish (0, GUID, filePath, "5000").
    std::int32_t UploadRecordedFile(const std::string& filePath) override;
    // Creates an empty file at filePath and raises DownloadFinish.
    std::int32_t DownloadFile(const std::string& fileID, const std::string& filePath) override;
    std::int32_t SpeechToText(const std::string& fileID) override;
    std::int32_t PlayFile(const std::string& filePath) override;
    std::int32_t StopPlayFile() override { return 0; }
    std::int32_t GetFileLength(const std::string&) override { return 10000; }
    // The persistent data folder followed by "/GameVoice/", without empty segments or segments holding a
    // CJK ideograph (U+4E00..U+9FA5); a rooted folder stays rooted. Created when missing.
    std::string GetParentPath() override;
    std::int32_t JoinTeamRoom(const std::string& roomName, std::int32_t) override;
    std::int32_t QuitRoom(const std::string& roomName, std::int32_t) override;
    std::int32_t SetMic(bool) override { return 0; }
    std::int32_t SetSpeaker(bool) override { return 0; }
    std::int32_t GetMicVolume() override { return 100; }
    std::int32_t SetMicVolume(std::int32_t) override { return 0; }
    std::int32_t GetSpeakerVolume() override { return 100; }
    std::int32_t SetSpeakerVolume(std::int32_t) override { return 0; }

    // GetParentPath's rule on a given persistent data folder.
    static std::string ParentPathOf(const std::string& persistentDataPath);
};

} // namespace RillSDK
