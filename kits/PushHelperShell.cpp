/*
 * Simulates the push helper class by applying each Java call to a Registration that Device()
 * exposes. Install wraps every method in the same checks, so a body runs only with an activity
 * given and no failure programmed.
 */
#include "kits/PushHelperShell.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaInstance.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

namespace Kits {

using Engine::JavaValue;
using Args = std::span<const JavaValue>;

PushHelperShell::PushHelperShell() : state(std::make_shared<State>()) {}

void PushHelperShell::Install() {
    Engine::JavaClassDefinition helper;
    // Checks the activity first, then the programmed failure, and only then runs the body, so a
    // call stopped by either leaves the registration as it was.
    auto method = [&](std::string name, std::function<void(Registration&, Args, std::string_view)> body) {
        AddShellMethod<State>(helper, state, std::move(name), [body](State& s, Args a, std::string_view m) {
            const auto& activity = JavaArg<Engine::JavaObjectHandle>(a, 0, m);
            if (!activity)
                throw Engine::JavaException(std::string(m) + " needs the activity");
            if (!s.failure.empty())
                throw Engine::JavaException(s.failure);
            body(s.device, a, m);
            return JavaValue();
        });
    };
    method("init", [](Registration& d, Args a, auto m) {
        d.appId = JavaArg<std::int64_t>(a, 1, m);
        d.appKey = JavaArg<std::string>(a, 2, m);
        d.registered = true;
    });
    method("bindAccount", [](Registration& d, Args a, auto m) { d.account = JavaArg<std::string>(a, 1, m); });
    // Clears the account only if it is the one bound: unbinding "b" while "a" is bound changes
    // nothing.
    method("unbindAccount", [](Registration& d, Args a, auto m) {
        if (d.account == JavaArg<std::string>(a, 1, m))
            d.account.clear();
    });
    method("bindTag", [](Registration& d, Args a, auto m) { d.tags.insert(JavaArg<std::string>(a, 1, m)); });
    method("unbindTag", [](Registration& d, Args a, auto m) { d.tags.erase(JavaArg<std::string>(a, 1, m)); });
    // Resets everything, so account, tags and app id go along with the registered flag.
    method("unregisterPush", [](Registration& d, Args, auto) { d = Registration{}; });
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(helper));
}

} // namespace Kits
