/*
 * Plays the voice service locally, without network or microphone. Operations that would produce a
 * file create or rename a real one, then report through Raise, which sends the event by way of
 * GameVoiceAgent to the script callback. File work comes before the event, so a callback finds the
 * file in place, and a file error throws before any event is sent.
 */
#include "sdk/agents/GameVoiceStratDummy.h"

#include "engine/platform/Application.h"
#include "sdk/agents/GameVoiceAgent.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <uuid/uuid.h>

namespace RillSDK {

namespace {

void Raise(GameVoiceEventType event, std::int32_t ret, const std::string& text1, const std::string& text2,
           const std::string& text3) {
    GameVoiceAgent::SendLuaEvent(static_cast<std::int32_t>(event), ret, text1, text2, text3);
}

void CreateEmpty(const std::string& filePath) {
    // Truncation empties a file that already exists.
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot create " + filePath);
}

// Whether UTF-8 text holds a code point of U+4E00..U+9FA5 (three-byte sequences only).
bool HoldsIdeograph(std::string_view text) {
    // The bound leaves room for three bytes, so shorter text is never read past its end. Stepping
    // by one byte is enough: a continuation byte never has the 1110 prefix tested below.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if ((b0 & 0xF0) != 0xE0)
            continue;
        // Joins 4, 6 and 6 payload bits: E8 AF AD gives 0x8000, 0xBC0 and 0x2D, together U+8BED,
        // which is in range.
        const char32_t cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if (cp >= 0x4E00 && cp <= 0x9FA5)
            return true;
    }
    return false;
}

} // namespace

std::int32_t GameVoiceStratDummy::StartRecording(const std::string& filePath) {
    CreateEmpty(filePath);
    return 1;
}

std::int32_t GameVoiceStratDummy::UploadRecordedFile(const std::string& filePath) {
    uuid_t id;
    uuid_generate_random(id);
    // A UUID's text is 36 characters plus the closing zero.
    char text[37];
    uuid_unparse_lower(id, text);
    // The name holds just hex digits and hyphens, so it is not refused. The event below still
    // carries the path as it was before the rename.
    RenameBase(filePath, text);
    Raise(GameVoiceEventType::UploadFinish, 0, text, filePath, "5000");
    return 0;
}

std::int32_t GameVoiceStratDummy::DownloadFile(const std::string& fileID, const std::string& filePath) {
    CreateEmpty(filePath);
    Raise(GameVoiceEventType::DownloadFinish, 0, fileID, filePath, "");
    return 0;
}

std::int32_t GameVoiceStratDummy::SpeechToText(const std::string& fileID) {
    // The event carries 1 and a fixed text, while the call itself answers 0.
    Raise(GameVoiceEventType::SpeechToTextFinish, 1, fileID, "语音转文字", "");
    return 0;
}

std::int32_t GameVoiceStratDummy::PlayFile(const std::string& filePath) {
    Raise(GameVoiceEventType::PlayFinish, 0, filePath, "", "");
    return 0;
}

// The timeout is ignored, as the event is raised at once.
std::int32_t GameVoiceStratDummy::JoinTeamRoom(const std::string& roomName, std::int32_t) {
    Raise(GameVoiceEventType::JoinRoomFinish, 0, roomName, "", "");
    return 0;
}

std::int32_t GameVoiceStratDummy::QuitRoom(const std::string& roomName, std::int32_t) {
    Raise(GameVoiceEventType::QuitRoomFinish, 0, roomName, "", "");
    return 0;
}

// "/data/应用/files" gives "/data/files/GameVoice/": the middle segment is dropped whole, not just
// its ideographs.
std::string GameVoiceStratDummy::ParentPathOf(const std::string& persistentDataPath) {
    const std::string full = persistentDataPath + "/GameVoice/";
    // The leading slash is put back by hand, because the loop discards the empty segment before
    // it.
    std::string path = full.starts_with('/') ? "/" : "";
    std::size_t start = 0;
    while (start < full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        const std::string_view segment(full.data() + start, end - start);
        // Skipping empty segments also absorbs the double slash left when the given folder already
        // ends in one.
        if (!segment.empty() && !HoldsIdeograph(segment))
            path.append(segment).push_back('/');
        start = end + 1;
    }
    return path;
}

std::string GameVoiceStratDummy::GetParentPath() {
    const std::string path = ParentPathOf(Engine::Application::PersistentDataPath());
    // Runs on every call, so the folder exists again even if it was deleted; a failure throws.
    std::filesystem::create_directories(path);
    return path;
}

} // namespace RillSDK
