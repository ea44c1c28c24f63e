#pragma once

namespace RillSDK {

// The first argument of the voice agent's script callback.
enum class GameVoiceEventType {
    UploadFinish = 0,
    DownloadFinish = 1,
    PlayFinish = 2,
    SpeechToTextFinish = 3,
    JoinRoomFinish = 4,
    QuitRoomFinish = 5
};

} // namespace RillSDK
