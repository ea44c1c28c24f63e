/*
 * Simulates the Java activity with closures that share one State object. Each call is checked
 * against the method table and recorded, then fails, sends a reply or returns an answer as State
 * says at that moment, so programming may change after Install. The closures hold State weakly, so
 * this object must outlive the calls made through the bridge.
 */
#include "kits/PartnerShellActivity.h"

#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/JavaBridge.h"

#include <utility>

namespace {

// Methods with their string parameter count and whether they return a string.
struct Method {
    std::string_view name;
    std::size_t arity;
    bool returnsString;
};

// Install makes one closure per row, so a new row is enough to add a method. The names are also
// the keys for programmed answers, replies and failures, and must match them exactly.
constexpr Method Methods[] = {
    {"CallInitSDK", 0, false},         {"CallLogin", 0, false},        {"CallLogout", 0, false},
    {"CallSendPlayerInfo", 1, false},  {"CallPersonCenter", 0, false}, {"CallHidePersonCenter", 0, false},
    {"CallToolBar", 0, false},         {"CallHideToolBar", 0, false},  {"CallAddUserData", 1, false},
    {"CallGetUserDataByKey", 1, true}, {"CallPlatformData", 0, true},  {"CallDestory", 0, false},
    {"CallExitGame", 0, false},        {"CallDoAnyFunction", 2, true}, {"CallPhoneInfo", 0, true},
    {"CallSwitchAccount", 0, false},   {"CallUpgradeGuest", 0, false}, {"CallLogKeyEvent", 1, false},
    {"CallSendException", 1, false},   {"CallPickImage", 1, false},    {"CallGetLocation", 0, false},
};

} // namespace

PartnerShellActivity::PartnerShellActivity(std::string playerClass, std::string activityText)
    : playerClass(std::move(playerClass)), state(std::make_shared<State>()) {
    state->activityText = std::move(activityText);
}

// A later reply for the same method replaces the earlier one.
void PartnerShellActivity::SetReply(const std::string& method, std::string receiver, std::string text) {
    state->replies[method] = Reply{std::move(receiver), std::move(text)};
}

// Without a sink the message is dropped silently.
void PartnerShellActivity::Send(const std::string& receiver, const std::string& text) const {
    if (state->sink)
        state->sink(std::string(MessageTarget), receiver, text);
}

void PartnerShellActivity::Install() {
    using namespace Engine;
    JavaClassDefinition activity;
    // The instance carries no data of its own, since the methods work on the shared State.
    activity.constructor = [](std::span<const JavaValue>) { return std::any(); };
    for (const Method& m : Methods) {
        activity.methods.emplace(
            m.name,
            [weak = std::weak_ptr<State>(state), m](JavaInstance&,
                                                    std::span<const JavaValue> args) -> JavaValue {
                const std::string name(m.name);
                // Count and type are checked before recording, so a rejected call leaves no trace
                // in Calls(). CallDoAnyFunction with one argument, for example, throws here
                // because its row says two.
                if (args.size() != m.arity)
                    throw JavaException("no method " + name + " with " + std::to_string(args.size()) +
                                        " arguments");
                Call call{name, {}};
                for (const JavaValue& arg : args) {
                    const auto* text = std::get_if<std::string>(&arg);
                    if (text == nullptr)
                        throw JavaException(name + " takes String arguments");
                    call.args.push_back(*text);
                }
                const auto shared = weak.lock();
                if (!shared)
                    throw JavaException("activity is gone");
                // Recorded before the failure lookup, so a call programmed to fail still appears
                // in Calls().
                shared->calls.push_back(std::move(call));
                if (const auto failure = shared->failures.find(name); failure != shared->failures.end())
                    throw JavaException(failure->second);
                // The reply goes out while the Java call is still running, before its answer is
                // returned. A programmed failure has already thrown by now and suppresses it.
                if (const auto reply = shared->replies.find(name);
                    reply != shared->replies.end() && shared->sink)
                    shared->sink(std::string(MessageTarget), reply->second.receiver, reply->second.text);
                if (!m.returnsString)
                    return std::monostate{};
                // Looked up after the sink has run, so an answer set from inside the sink already
                // counts.
                const auto answer = shared->answers.find(name);
                return answer == shared->answers.end() ? std::string() : answer->second;
            });
    }
    // Sits outside the table because it answers with activityText; it is recorded too, but takes
    // no programmed failure or reply.
    activity.methods.emplace("toString",
                             [weak = std::weak_ptr<State>(state)](JavaInstance&, std::span<const JavaValue>) {
                                 const auto shared = weak.lock();
                                 if (!shared)
                                     throw JavaException("activity is gone");
                                 shared->calls.push_back({"toString", {}});
                                 return JavaValue(shared->activityText);
                             });
    // Must precede the player class, whose static field is filled by creating an instance of this
    // class by name.
    JavaBridge::RegisterClass(std::string(ActivityClass), std::move(activity));

    JavaClassDefinition player;
    // Created once here, so reads of the field get the handle of this one activity.
    player.staticFields.emplace("currentActivity", AndroidJavaObject(ActivityClass).Handle());
    JavaBridge::RegisterClass(playerClass, std::move(player));
}
