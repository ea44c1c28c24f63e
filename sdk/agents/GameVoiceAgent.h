/*
 * Gives scripts one static entry point for voice and carries results back to them. Calls go down
 * through S() to the strategy in use and return its answer unchanged. Outcomes come up the other
 * way: a strategy calls SendLuaEvent, which passes them to the script function stored by
 * SetLuaEventCallback. Scripts should set that callback before starting an operation, since a
 * strategy may raise its event before the call returns.
 */
#pragma once

#include "engine/script/LuaFunction.h"
#include "sdk/agents/GameVoiceEventType.h"
#include "sdk/agents/GameVoiceMode.h"
#include "sdk/agents/GameVoiceStratBase.h"
#include "sdk/agents/GameVoiceStratDummy.h"
#include "sdk/agents/GameVoiceStratFactory.h"
#include "sdk/agents/PluginAgent.h"
#include "sdk/agents/PluginLuaCallback.h"

namespace RillSDK {

// Voice messages and team rooms for the scripts; the dummy numbered 0 serves until a strategy is chosen.
class GameVoiceAgent : public PluginAgent<GameVoiceAgent, GameVoiceStratBase> {
public:
    // The base gets the factory for chosen strategies and a ready dummy, so S() has something to
    // return from the start.
    GameVoiceAgent()
        : PluginAgent(std::make_shared<GameVoiceStratFactory>(), std::make_shared<GameVoiceStratDummy>(0)) {}

    static void SetLuaEventCallback(Engine::LuaFunction callback) {
        GetInstance().mLuaEventCallback.Set(std::move(callback));
    }
    // Called by the strategies, not the scripts. event is a GameVoiceEventType number; what the
    // three texts hold depends on it, and unused ones are empty.
    static void SendLuaEvent(std::int32_t event, std::int32_t ret, const std::string& text1,
                             const std::string& text2, const std::string& text3) {
        GetInstance().mLuaEventCallback.Send(event, ret, text1, text2, text3);
    }

    static void Init(const std::string& appID, const std::string& appKey, const std::string& openID) {
        S().Init(appID, appKey, openID);
    }
    static std::int32_t SetServerInfo(const std::string& info) { return S().SetServerInfo(info); }
    // mode is a GameVoiceMode number.
    static std::int32_t SetMode(std::int32_t mode) { return S().SetMode(mode); }
    static void Poll() { S().Poll(); }
    static void Pause() { S().Pause(); }
    static void Resume() { S().Resume(); }
    // The answer's meaning belongs to the strategy: the dummy gives 1 here, while the Voice SDK
    // one gives 0 for success and 1 for failure.
    static std::int32_t StartRecording(const std::string& path) { return S().StartRecording(path); }
    static std::int32_t StopRecording() { return S().StopRecording(); }
    // The answer covers just the request; the file's id arrives with the UploadFinish event.
    static std::int32_t UploadRecordedFile(const std::string& path) { return S().UploadRecordedFile(path); }
    static std::int32_t DownloadFile(const std::string& fileID, const std::string& path) {
        return S().DownloadFile(fileID, path);
    }
    static std::int32_t SpeechToText(const std::string& fileID) { return S().SpeechToText(fileID); }
    static std::int32_t PlayFile(const std::string& path) { return S().PlayFile(path); }
    static std::int32_t StopPlayFile() { return S().StopPlayFile(); }
    // In milliseconds: the Voice SDK strategy converts from seconds, and the dummy gives a fixed
    // 10000.
    static std::int32_t GetFileLength(const std::string& path) { return S().GetFileLength(path); }
    static std::string GetParentPath() { return S().GetParentPath(); }
    static std::int32_t JoinTeamRoom(const std::string& room, std::int32_t msTimeout) {
        return S().JoinTeamRoom(room, msTimeout);
    }
    static std::int32_t QuitRoom(const std::string& room, std::int32_t msTimeout) {
        return S().QuitRoom(room, msTimeout);
    }
    static void LimitFilesSize() { S().LimitFilesSize(); }
    static std::int32_t SetMic(bool isOpen) { return S().SetMic(isOpen); }
    static std::int32_t SetSpeaker(bool isOpen) { return S().SetSpeaker(isOpen); }
    // The Voice SDK strategy gives -1 when it has no SDK.
    static std::int32_t GetMicVolume() { return S().GetMicVolume(); }
    static std::int32_t SetMicVolume(std::int32_t volume) { return S().SetMicVolume(volume); }
    static std::int32_t GetSpeakerVolume() { return S().GetSpeakerVolume(); }
    static std::int32_t SetSpeakerVolume(std::int32_t volume) { return S().SetSpeakerVolume(volume); }

private:
    // Looks the strategy up on every call, so a newly chosen one serves from the next call on. The
    // result must not be null, as it is dereferenced unchecked.
    static GameVoiceStratBase& S() { return *GetCurrentStrategy(); }

    PluginLuaCallback mLuaEventCallback;
};

} // namespace RillSDK
