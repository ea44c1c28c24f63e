/*
 * Times how long a TCP connection takes to open, on a worker thread. BeginPing starts a routine
 * that owns a TcpPing; the worker publishes its result through two atomics, which the routine
 * checks between waits. Destroying the TcpPing requests a stop and joins the worker, so no attempt
 * outlives its routine.
 */
#include "scripthost/PingChecker.h"

#include "engine/core/PendingWork.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stop_token>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Tries IPv4, then IPv6. A host name gives false, because inet_pton does no lookup; it also needs
// a terminated string, hence the copy.
bool ToAddress(std::string_view ip, int port, sockaddr_storage& out, socklen_t& length) {
    const std::string text(ip);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    out = {};
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof *v4;
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof *v6;
        return true;
    }
    return false;
}

// One connection attempt on its own thread; `time` is -1 until it has connected.
class TcpPing {
public:
    TcpPing(const std::string& ip, int port)
        : worker([this, ip, port, work = Engine::PendingWork::Token(Engine::PendingWork::Kind::Network)](
                     std::stop_token stop) mutable {
              Run(stop, ip, port);
              work.End();
          }) {}

    bool IsDone() const { return done.load(); }
    int Time() const { return time.load(); }

private:
    void Run(const std::stop_token& stop, const std::string& ip, int port) {
        sockaddr_storage address{};
        socklen_t length = 0;
        if (!ToAddress(ip, port, address, length)) {
            return;
        }
        const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // Waits in slices of 50 ms so that a stop request is noticed between them. A timed-out
            // slice (0) or an interrupted one goes round again.
            while (!stop.stop_requested()) {
                const int ready = ::poll(&p, 1, 50);
                if (ready < 0 && errno != EINTR) {
                    break;
                }
                if (ready > 0) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    // Writability only says that the attempt has ended; SO_ERROR tells an open
                    // connection from a refused one.
                    connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                    break;
                }
            }
        }
        if (connected) {
            auto elapsed = std::chrono::steady_clock::now() - start;
            // Stored before done, so a reader that sees done also sees the final time.
            time = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
            done = true;
        }
        ::close(fd);
    }

    std::atomic<bool> done{false};
    std::atomic<int> time{-1};
    std::jthread worker; // last: joined before the fields go
};

} // namespace

void PingChecker::SetServerIP(std::string_view ip) {
    sockaddr_storage address{};
    socklen_t length = 0;
    if (!ip.empty() && ToAddress(ip, Port, address, length)) {
        ServerIP = std::string(ip);
    }
}

void PingChecker::BeginPing() {
    // The routine takes the address by value, so a later SetServerIP does not affect a ping under
    // way.
    StartRoutine(PingRoutine(ServerIP));
}

Engine::Routine PingChecker::PingRoutine(std::string ip) {
    auto ping = std::make_unique<TcpPing>(ip, Port);
    // A connection that opens in 30 ms is normally picked up after the first wait, as 30; one
    // still not open after the second gives -1.
    for (int waits = 0; waits < 2 && !ping->IsDone(); ++waits) {
        co_await Engine::WaitForSeconds{1};
    }
    SignalDelay = ping->Time();
}
