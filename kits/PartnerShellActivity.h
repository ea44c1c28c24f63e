#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A partner-shell activity behind the Java bridge for the simulated Android profile. Install registers
// the player class, whose static field "currentActivity" is this activity, and the activity class, whose
// methods record every call and answer as programmed. Messages go out through the message sink.
class PartnerShellActivity {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    // Target object, receiver name, text.
    using MessageSink = std::function<void(const std::string&, const std::string&, const std::string&)>;

    static constexpr std::string_view ActivityClass = "com.saltmarch.partner.rill.PartnerShellActivity";

    // `activityText` is what the activity's toString answers.
    PartnerShellActivity(std::string playerClass,
                         std::string activityText = std::string(ActivityClass) + "@1f2e");

    // Registers both Java classes; the platform must be Android.
    void Install();

    void SetActivityText(std::string text) { state->activityText = std::move(text); }
    // The answer of a method returning a string; empty unless set.
    void SetAnswer(const std::string& method, std::string answer) {
        state->answers[method] = std::move(answer);
    }
    // After `method` runs, sends `receiver` with `text` to the object the messages go to.
    void SetReply(const std::string& method, std::string receiver, std::string text);
    // Makes `method` throw a Java exception with `message`, as a failing Java side would.
    void SetFailure(const std::string& method, std::string message) {
        state->failures[method] = std::move(message);
    }
    void SetMessageSink(MessageSink sink) { state->sink = std::move(sink); }
    // Sends a message as the partner SDK would.
    void Send(const std::string& receiver, const std::string& text) const;

    const std::vector<Call>& Calls() const { return state->calls; }
    void ClearCalls() { state->calls.clear(); }

    // Receiver of the messages.
    static constexpr std::string_view MessageTarget = "PylonSDK";

private:
    struct Reply {
        std::string receiver;
        std::string text;
    };
    struct State {
        std::string activityText;
        std::vector<Call> calls;
        std::map<std::string, std::string, std::less<>> answers;
        std::map<std::string, Reply, std::less<>> replies;
        std::map<std::string, std::string, std::less<>> failures;
        MessageSink sink;
    };

    std::string playerClass;
    std::shared_ptr<State> state;
};
