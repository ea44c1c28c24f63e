/*
 * Answers the Java calls of a voice SDK from memory and local files. Install fills a class
 * definition with one handler per Java method name and registers it; the handlers work on the same
 * Shared block that the public accessors read. Work with a later result queues a completion in the
 * due list, and a poll call hands the queue to the listener in order. Sound passes through as
 * plain bytes: startRecording writes a file, uploadRecordedFile copies it into memory under an id,
 * and downloadFile writes those bytes out again.
 */
#include "kits/VoiceSdkShell.h"

#include "engine/platform/JavaBridge.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Kits {

using Engine::JavaValue;
using Args = std::span<const JavaValue>;

namespace {

std::string ReadAll(const std::string& path) {
    // A file that cannot be opened yields an empty string, because the stream iterator then equals
    // the end at once.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

VoiceSdkShell::VoiceSdkShell() : state(std::make_shared<Shared>()) {}

void VoiceSdkShell::Install() {
    Engine::JavaClassDefinition sdk;
    using Body = std::function<std::int32_t(Shared&, Device&, Args, std::string_view)>;
    // Turns a handler that returns a status code into one that returns a JavaValue, and passes it
    // the device next to the shared block. The body is captured by value because the handler is
    // called after Install has returned.
    auto method = [&](std::string name, Body body) {
        AddShellMethod<Shared>(sdk, state, std::move(name), [body](Shared& s, Args a, std::string_view m) {
            return JavaValue(body(s, s.device, a, m));
        });
    };
    // Queues a completion for the next poll.
    auto later = [](Shared& s, std::string method, std::vector<JavaValue> args) {
        // The method name and arguments move into the closure, as the caller's copies are gone by
        // the time of the poll. The listener is passed in only then, so one set after the request
        // still receives its completion.
        s.due.push_back([method = std::move(method), args = std::move(args)](Engine::AndroidJavaObject& l) {
            l.CallValue(method, args);
        });
    };
    auto exists = [](const std::string& path) { return std::filesystem::is_regular_file(path); };

    method("setAppInfo", [](Shared&, Device& d, Args a, auto m) {
        d.appId = JavaArg<std::string>(a, 0, m);
        d.appKey = JavaArg<std::string>(a, 1, m);
        d.openId = JavaArg<std::string>(a, 2, m);
        return 0;
    });
    method("init", [](Shared&, Device& d, Args, auto) {
        d.inited = true;
        return 0;
    });
    method("setNotify", [](Shared& s, Device&, Args a, auto m) {
        s.listener = Engine::AndroidJavaObject(JavaArg<Engine::JavaObjectHandle>(a, 0, m));
        return 0;
    });
    method("setMode", [](Shared&, Device& d, Args a, auto m) {
        d.mode = JavaArg<std::int32_t>(a, 0, m);
        return 0;
    });
    method("applyMessageKey", [later](Shared& s, Device& d, Args a, auto m) {
        JavaArg<std::int32_t>(a, 0, m);
        ++d.keyRequests;
        // The refusal flag is read at the call, not at the poll, so changing it in between does
        // not alter a queued answer. The call itself returns 0 either way.
        later(s, "onApplyMessageKey", {s.refuseKey ? Failed : KeyApplied});
        return 0;
    });
    method("setMaxMessageLength", [](Shared&, Device& d, Args a, auto m) {
        d.maxMessageMs = JavaArg<std::int32_t>(a, 0, m);
        return 0;
    });
    method("poll", [](Shared& s, Device&, Args, auto) {
        // The queue is taken out before it runs: a listener may call back into the SDK and queue
        // more, which would otherwise grow the vector during the loop. Those wait for the next
        // poll. Without a listener the taken completions are dropped.
        auto due = std::exchange(s.due, {});
        if (!s.listener.IsNull()) {
            for (auto& completion : due)
                completion(s.listener);
        }
        return 0;
    });
    method("pause", [](Shared&, Device& d, Args, auto) {
        d.paused = true;
        return 0;
    });
    method("resume", [](Shared&, Device& d, Args, auto) {
        d.paused = false;
        return 0;
    });
    method("setServerInfo", [](Shared&, Device& d, Args a, auto m) {
        d.serverInfo = JavaArg<std::string>(a, 0, m);
        return 0;
    });
    method("startRecording", [](Shared&, Device& d, Args a, auto m) {
        d.recording = JavaArg<std::string>(a, 0, m);
        // The recording holds two seconds of sound.
        std::ofstream out(d.recording, std::ios::binary | std::ios::trunc);
        // Two seconds make 2 * 1600 = 3200 bytes, for which getFileParam answers 2.0.
        out << std::string(2 * BytesPerSecond, 'v');
        return out ? 0 : Failed;
    });
    method("stopRecording", [](Shared&, Device& d, Args, auto) {
        // Stopping succeeds only while a recording path is set, so a second stop in a row returns
        // Failed. The file itself stays on disk.
        const bool was = !d.recording.empty();
        d.recording.clear();
        return was ? 0 : Failed;
    });
    method("uploadRecordedFile", [later, exists](Shared& s, Device&, Args a, auto m) {
        const std::string path = JavaArg<std::string>(a, 0, m);
        JavaArg<std::int32_t>(a, 1, m);
        // A missing file fails right here and queues no completion, unlike playFile, which returns
        // 0 and reports the failure through the listener.
        if (!exists(path))
            return Failed;
        // A preset id serves one upload only, since the exchange empties it. The counter moves
        // only when it is used: "vf-1", a preset id, then "vf-2".
        std::string id = std::exchange(s.nextFileId, {});
        if (id.empty())
            id = "vf-" + std::to_string(s.nextFile++);
        // The contents are copied now, so later changes to the file do not affect downloads.
        // Uploading under an id already in use replaces its contents.
        s.stored[id] = ReadAll(path);
        later(s, "onUploadFile", {UploadDone, path, id});
        return 0;
    });
    method("downloadFile", [later](Shared& s, Device&, Args a, auto m) {
        const std::string id = JavaArg<std::string>(a, 0, m);
        const std::string path = JavaArg<std::string>(a, 1, m);
        JavaArg<std::int32_t>(a, 2, m);
        const auto found = s.stored.find(id);
        // Stays false both for an unknown id and for a failed write. An unknown id leaves the
        // destination file untouched.
        bool written = false;
        if (found != s.stored.end()) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            written = static_cast<bool>(out << found->second);
        }
        later(s, "onDownloadFile", {written ? DownloadDone : Failed, path, id});
        return 0;
    });
    method("playFile", [later, exists](Shared& s, Device&, Args a, auto m) {
        const std::string path = JavaArg<std::string>(a, 0, m);
        later(s, "onPlayRecordedFile", {exists(path) ? PlayDone : Failed, path});
        return 0;
    });
    method("stopPlayFile", [](Shared&, Device&, Args, auto) { return 0; });
    method("speechToText", [later](Shared& s, Device&, Args a, auto m) {
        const std::string id = JavaArg<std::string>(a, 0, m);
        JavaArg<std::int32_t>(a, 1, m);
        JavaArg<std::int32_t>(a, 2, m);
        // An upload stored as "vf-1" gives the text "words of vf-1"; an unknown id gives Failed
        // with an empty text.
        const bool known = s.stored.contains(id);
        later(s, "onSpeechToText", {known ? SpeechDone : Failed, id, known ? "words of " + id : ""});
        return 0;
    });
    // The length in seconds of a recorded file; negative when there is none.
    AddShellMethod<Shared>(sdk, state, "getFileParam", [exists](Shared&, Args a, std::string_view m) {
        const std::string path = JavaArg<std::string>(a, 0, m);
        if (!exists(path))
            return JavaValue(-1.0);
        // The cast comes before the division to keep fractions: 2400 bytes give 1.5 seconds.
        return JavaValue(static_cast<double>(std::filesystem::file_size(path)) / BytesPerSecond);
    });
    method("joinTeamRoom", [later](Shared& s, Device& d, Args a, auto m) {
        const std::string room = JavaArg<std::string>(a, 0, m);
        JavaArg<std::int32_t>(a, 1, m);
        // Rooms form a set, so joining the same room twice does not raise the count sent as the
        // last argument.
        d.rooms.insert(room);
        later(s, "onJoinRoom", {JoinedRoom, room, static_cast<std::int32_t>(d.rooms.size())});
        return 0;
    });
    method("quitRoom", [later](Shared& s, Device& d, Args a, auto m) {
        const std::string room = JavaArg<std::string>(a, 0, m);
        JavaArg<std::int32_t>(a, 1, m);
        // Quitting a room that was not joined still returns 0; the Failed code arrives with the
        // completion.
        const bool was = d.rooms.erase(room) > 0;
        later(s, "onQuitRoom", {was ? QuitRoom : Failed, room, 0});
        return 0;
    });
    for (const char* name : {"openMic", "closeMic", "openSpeaker", "closeSpeaker"}) {
        // Both flags are worked out from the name at registration: "closeMic" gives open false and
        // mic true, so the handler clears the mic flag.
        method(name, [open = std::string_view(name).starts_with("open"),
                      mic = std::string_view(name).ends_with("Mic")](Shared&, Device& d, Args, auto) {
            (mic ? d.mic : d.speaker) = open;
            return 0;
        });
    }
    // An open microphone reports half its volume, 50 at the initial 100; a closed one reports 0.
    method("getMicLevel", [](Shared&, Device& d, Args, auto) { return d.mic ? d.micVolume / 2 : 0; });
    method("getSpeakerLevel", [](Shared&, Device& d, Args, auto) { return d.speaker ? d.speakerVolume : 0; });
    for (const char* name : {"setMicVolume", "setSpeakerVolume"}) {
        method(name, [mic = std::string_view(name) == "setMicVolume"](Shared&, Device& d, Args a, auto m) {
            const std::int32_t volume = JavaArg<std::int32_t>(a, 0, m);
            // Both 0 and 200 are accepted; a value outside the range leaves the old volume in
            // place.
            if (volume < 0 || volume > 200)
                return Failed;
            (mic ? d.micVolume : d.speakerVolume) = volume;
            return 0;
        });
    }
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(sdk));
}

} // namespace Kits
