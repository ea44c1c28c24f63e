/*
 * Publishes GameVoiceAgent to Lua: setup, recording, file transfer, playback, rooms, and
 * microphone and speaker control. Registration is all that happens here; the behaviour lies in the
 * agent.
 */
#include "sdk/agents/RillSDK_GameVoiceAgentWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/agents/GameVoiceAgent.h"

void RillSDK_GameVoiceAgentWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using A = RillSDK::GameVoiceAgent;
    r.BeginClass<A, RillSDK::PluginAgentBase>("GameVoiceAgent");
    // LuaCtor<> has an empty argument list, so New binds the constructor without arguments.
    r.Function("New", &LuaNew<A, LuaCtor<>>);
    r.Function("SetStrategy", &LuaFunctionOf<&A::SetStrategy>);
    // Each function is given as a template argument, so its type is known at compile time.
    // Changing a parameter list in the agent therefore changes what scripts must pass, even though
    // nothing in this file changes. The address must also name one function; overloads would need
    // LuaOverloads, as the local notification wrap uses.
    r.Function("SetLuaEventCallback", &LuaFunctionOf<&A::SetLuaEventCallback>);
    r.Function("Init", &LuaFunctionOf<&A::Init>);
    r.Function("SetServerInfo", &LuaFunctionOf<&A::SetServerInfo>);
    r.Function("SetMode", &LuaFunctionOf<&A::SetMode>);
    r.Function("Poll", &LuaFunctionOf<&A::Poll>);
    r.Function("Pause", &LuaFunctionOf<&A::Pause>);
    r.Function("Resume", &LuaFunctionOf<&A::Resume>);
    r.Function("StartRecording", &LuaFunctionOf<&A::StartRecording>);
    r.Function("StopRecording", &LuaFunctionOf<&A::StopRecording>);
    r.Function("UploadRecordedFile", &LuaFunctionOf<&A::UploadRecordedFile>);
    r.Function("DownloadFile", &LuaFunctionOf<&A::DownloadFile>);
    r.Function("SpeechToText", &LuaFunctionOf<&A::SpeechToText>);
    r.Function("PlayFile", &LuaFunctionOf<&A::PlayFile>);
    r.Function("StopPlayFile", &LuaFunctionOf<&A::StopPlayFile>);
    r.Function("GetFileLength", &LuaFunctionOf<&A::GetFileLength>);
    r.Function("GetParentPath", &LuaFunctionOf<&A::GetParentPath>);
    r.Function("JoinTeamRoom", &LuaFunctionOf<&A::JoinTeamRoom>);
    r.Function("QuitRoom", &LuaFunctionOf<&A::QuitRoom>);
    r.Function("LimitFilesSize", &LuaFunctionOf<&A::LimitFilesSize>);
    r.Function("SetMic", &LuaFunctionOf<&A::SetMic>);
    r.Function("SetSpeaker", &LuaFunctionOf<&A::SetSpeaker>);
    r.Function("GetMicVolume", &LuaFunctionOf<&A::GetMicVolume>);
    r.Function("GetSpeakerVolume", &LuaFunctionOf<&A::GetSpeakerVolume>);
    r.Function("SetMicVolume", &LuaFunctionOf<&A::SetMicVolume>);
    r.Function("SetSpeakerVolume", &LuaFunctionOf<&A::SetSpeakerVolume>);
    // Ends the class opened above, so new entries belong before this line.
    r.EndClass();
}
