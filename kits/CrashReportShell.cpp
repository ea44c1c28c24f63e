/*
 * Builds the static methods of one Java class, whose handlers all write to a single State. The
 * setters change either the configuration or `current`, a standing report that is never filed
 * itself; posting an exception files a copy of it. AddShellMethod logs a call before its body
 * checks the arguments, so a call that throws on a bad one is still in the log.
 */
#include "kits/CrashReportShell.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

namespace Kits {

using Engine::JavaValue;
using Args = std::span<const JavaValue>;

CrashReportShell::CrashReportShell() : state(std::make_shared<State>()) {}

void CrashReportShell::Install() {
    Engine::JavaClassDefinition sdk;
    // Wraps a body that returns nothing into a handler that answers with an empty JavaValue.
    auto method = [&](std::string name, std::function<void(State&, Args, std::string_view)> body) {
        AddShellMethod<State>(sdk, state, std::move(name), [body](State& s, Args a, std::string_view m) {
            body(s, a, m);
            return JavaValue();
        });
    };
    method("initCrashReport",
           [](State& s, Args a, auto m) { s.config.appId = JavaArg<std::string>(a, 0, m); });
    method("setUserId", [](State& s, Args a, auto m) { s.current.userId = JavaArg<std::string>(a, 0, m); });
    method("setUserSceneTag",
           [](State& s, Args a, auto m) { s.current.scene = JavaArg<std::int32_t>(a, 0, m); });
    method("setDebugMode", [](State& s, Args a, auto m) { s.config.debugMode = JavaArg<bool>(a, 0, m); });
    method("configCrashReporter", [](State& s, Args a, auto m) {
        s.config.reporterType = JavaArg<std::int32_t>(a, 0, m);
        s.config.logLevel = JavaArg<std::int32_t>(a, 1, m);
    });
    method("setDefaultConfig", [](State& s, Args a, auto m) {
        s.config.channel = JavaTextOrNull(a, 0, m);
        s.config.version = JavaTextOrNull(a, 1, m);
        s.config.user = JavaTextOrNull(a, 2, m);
        s.config.delay = JavaArg<std::int64_t>(a, 3, m);
    });
    method("postException", [](State& s, Args a, auto m) {
        // The copy freezes user, scene and scene data: setting another user id later leaves
        // reports already filed unchanged.
        Report report = s.current;
        report.name = JavaArg<std::string>(a, 0, m);
        report.message = JavaArg<std::string>(a, 1, m);
        report.stackTrace = JavaArg<std::string>(a, 2, m);
        // Logged before the move below, which would leave the name unspecified.
        Engine::Log::Info("crash report filed: " + report.name);
        s.reports.push_back(std::move(report));
    });
    method("putUserData", [](State& s, Args a, auto m) {
        // The right side is evaluated first, so a bad value throws before the key is inserted.
        s.current.sceneData[JavaArg<std::string>(a, 0, m)] = JavaArg<std::string>(a, 1, m);
    });
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(sdk));
}

} // namespace Kits
