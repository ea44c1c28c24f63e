/*
 * Registers two Java classes that work on one State: the notification class with its setters, and
 * the plug-in class that creates, schedules, cancels and lists. `create` wraps a shared
 * Notification in a Java instance, the setters change it through Built, and `schedule` copies it
 * into the pending list. No timer runs here: FireDue moves due entries to the shown list when Fire
 * or `loadPending` calls it. The handlers hold the State weakly, so registered classes do not keep
 * it alive.
 */
#include "kits/LocalNotificationShell.h"

#include "engine/core/Clock.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaInstance.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Kits {

using Engine::JavaException;
using Engine::JavaValue;
using Notification = LocalNotificationShell::Notification;
using Args = std::span<const JavaValue>;

namespace {

// The cast copies the shared pointer, but the reference stays good because self.state still owns
// the notification. The type must match what `create` stores, or any_cast throws.
Notification& Built(Engine::JavaInstance& self) {
    return *std::any_cast<std::shared_ptr<Notification>>(self.state);
}

} // namespace

LocalNotificationShell::LocalNotificationShell() : state(std::make_shared<State>()) {}

void LocalNotificationShell::Fire() {
    FireDue(*state);
}

// Rebuilds the pending list from entries not yet due and repeating ones moved to their next time.
// An entry whose time equals now is due.
void LocalNotificationShell::FireDue(State& s) {
    const auto now = Engine::SystemClock::Now();
    std::vector<Notification> still;
    for (Notification& n : s.pending) {
        if (n.fireTime > now) {
            still.push_back(n);
            continue;
        }
        // Copied before the time moves on, so the shown entry keeps the time it was due.
        Notification shown = n;
        shown.fired = true;
        s.shown.push_back(shown);
        // A delay of 0 or less would keep the loop below from ending, so such an entry fires once
        // and is dropped.
        if (n.repeating && n.repeatDelay > 0) {
            // Skips repeats that were missed, showing the notification once for all of them. Due
            // at 100 with a delay of 30 and now at 165, it steps through 130 and 160 to 190.
            while (n.fireTime <= now)
                n.fireTime += std::chrono::seconds(n.repeatDelay);
            n.fired = true;
            still.push_back(n);
        }
    }
    s.pending = std::move(still);
}

void LocalNotificationShell::Install() {
    const std::weak_ptr<State> weak = state;
    // Gives the setters the State for logging, and makes them throw once the shell is gone even if
    // the Java notification still exists.
    auto live = [weak] {
        auto shared = weak.lock();
        if (!shared)
            throw JavaException("notification plug-in is gone");
        return shared;
    };

    Engine::JavaClassDefinition notification;
    auto setter = [&](std::string name, std::function<void(Notification&, Args)> set) {
        notification.methods.emplace(name, [live, name, set](Engine::JavaInstance& self, Args args) {
            live()->log.Add(name, args);
            set(Built(self), args);
            return JavaValue();
        });
    };
    setter("setRepeating",
           [](Notification& n, Args a) { n.repeating = JavaArg<bool>(a, 0, "setRepeating"); });
    setter("setRepeatDelay",
           [](Notification& n, Args a) { n.repeatDelay = JavaArg<std::int32_t>(a, 0, "setRepeatDelay"); });
    setter("setVibration",
           [](Notification& n, Args a) { n.vibration = JavaArg<bool>(a, 0, "setVibration"); });
    setter("setShowIfAppForeground", [](Notification& n, Args a) {
        n.showIfAppForeground = JavaArg<bool>(a, 0, "setShowIfAppForeground");
    });
    // Needs four floats, arguments 0 to 3; a missing one throws.
    setter("setColor", [](Notification& n, Args a) {
        for (std::size_t i = 0; i < 4; ++i)
            n.color[i] = JavaArg<float>(a, i, "setColor");
    });
    setter("setWakeLockTime",
           [](Notification& n, Args a) { n.wakeLockTime = JavaArg<std::int32_t>(a, 0, "setWakeLockTime"); });
    setter("setSmallIcon",
           [](Notification& n, Args a) { n.smallIcon = JavaArg<std::string>(a, 0, "setSmallIcon"); });
    setter("setLargeIcon",
           [](Notification& n, Args a) { n.largeIcon = JavaArg<std::string>(a, 0, "setLargeIcon"); });
    setter("setSound", [](Notification& n, Args a) { n.sound = JavaArg<std::string>(a, 0, "setSound"); });
    setter("setBigPicture", [](Notification& n, Args a) {
        // Only whether a non-null argument came is kept, whatever its type.
        n.hasBigPicture = !a.empty() && !std::holds_alternative<std::monostate>(a[0]);
    });
    setter("setUserInfo", [](Notification& n, Args a) { n.userInfo = JavaTextOrNull(a, 0, "setUserInfo"); });
    Engine::JavaBridge::RegisterClass(std::string(NotificationClass), std::move(notification));

    Engine::JavaClassDefinition plugin;
    auto method = [&](std::string name, std::function<JavaValue(State&, Args)> body) {
        AddShellMethod<State>(plugin, state, std::move(name),
                              [body](State& s, Args a, std::string_view) { return body(s, a); });
    };
    method("setIdListener", [](State& s, Args a) {
        s.listener = Engine::AndroidJavaObject(JavaArg<Engine::JavaObjectHandle>(a, 0, "setIdListener"));
        return JavaValue();
    });
    method("create", [](State&, Args a) {
        auto n = std::make_shared<Notification>();
        n->id = JavaArg<std::int32_t>(a, 0, "create");
        n->title = JavaArg<std::string>(a, 1, "create");
        n->message = JavaArg<std::string>(a, 2, "create");
        // The delay counts from creation, not from scheduling: created with 60 and scheduled 20
        // seconds later, it is due 40 seconds after that.
        n->fireTime =
            Engine::SystemClock::Now() + std::chrono::seconds(JavaArg<std::int32_t>(a, 3, "create"));
        // Looked up at call time, so the notification class must be registered by then, as Install
        // does above.
        auto definition = Engine::JavaBridge::FindClass(NotificationClass);
        return JavaValue(std::make_shared<Engine::JavaInstance>(
            Engine::JavaInstance{std::string(NotificationClass), std::move(definition), std::any(n)}));
    });
    method("schedule", [](State& s, Args a) {
        const auto& handle = JavaArg<Engine::JavaObjectHandle>(a, 0, "schedule");
        // Checked before Built, which dereferences the handle and expects a notification inside.
        if (!handle || handle->className != NotificationClass)
            throw JavaException("schedule takes a notification");
        // A copy, so setters called later change the pending entry only if the notification is
        // scheduled again.
        const Notification n = Built(*handle);
        // An id is pending at most once: scheduling it again replaces the earlier entry.
        std::erase_if(s.pending, [&](const Notification& p) { return p.id == n.id; });
        s.pending.push_back(n);
        // Called after the list is updated, so the listener hears of an id that is already
        // pending.
        if (!s.listener.IsNull())
            s.listener.Call("onNotificationIdLoaded", n.id);
        return JavaValue();
    });
    // An unknown id changes nothing, and entries already shown stay.
    method("cancel", [](State& s, Args a) {
        const std::int32_t id = JavaArg<std::int32_t>(a, 0, "cancel");
        std::erase_if(s.pending, [&](const Notification& p) { return p.id == id; });
        return JavaValue();
    });
    method("cancelAll", [](State& s, Args) {
        s.pending.clear();
        return JavaValue();
    });
    method("hideAll", [](State& s, Args) {
        s.shown.clear();
        return JavaValue();
    });
    method("loadPending", [](State& s, Args) {
        // Fires first, so the list has no overdue entries. A repeating one that has fired appears
        // with its next time and isFired true.
        FireDue(s);
        nlohmann::json list = nlohmann::json::array();
        // Times are written as whole seconds since the clock's epoch; with nothing pending the
        // result is "[]".
        for (const Notification& n : s.pending)
            list.push_back(
                {{"id", n.id},
                 {"title", n.title},
                 {"message", n.message},
                 {"fireTime",
                  std::chrono::duration_cast<std::chrono::seconds>(n.fireTime.time_since_epoch()).count()},
                 {"isFired", n.fired}});
        return JavaValue(list.dump());
    });
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(plugin));
}

} // namespace Kits
