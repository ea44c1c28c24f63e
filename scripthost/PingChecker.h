#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

// Measures the delay to a server. Without raw sockets on the player, a ping is the time a TCP connection
// to `Port` on the server takes to open; a refused or unreachable server leaves the ping unanswered.
class PingChecker : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "PingChecker"; }

    // The host pinged until a script names its own server, and the port every ping connects to.
    static inline std::string DefaultServerIP = "8.8.8.8";
    static inline int Port = 443;

    // Milliseconds of the last measurement.
    int SignalDelay = 100;
    std::string ServerIP = DefaultServerIP;

    // Taken only when `ip` is a numeric IPv4 or IPv6 address.
    void SetServerIP(std::string_view ip);
    // Pings ServerIP; within two waits of a second each, SignalDelay becomes the ping's time, or -1 when
    // it has no answer by then.
    void BeginPing();

private:
    Engine::Routine PingRoutine(std::string ip);
};
