#pragma once

#include "support/ChildServer.h"

#include <filesystem>
#include <string>
#include <string_view>

// A folder served over HTTP on a loopback port by a child process (LoopbackHttpServer.py), for the life
// of this object, with faults injected per path.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::filesystem::path& folder);
    int Port() const { return server.Port(); }
    std::string Url(std::string_view path = {}) const;

    // The next `times` requests of `path` (0: every one) fail with `mode`: a status code ("404"),
    // "reset", "truncated" or "stalled" (the file's length, half its bytes, then the end or nothing),
    // "garbage" (a 200 reply with other bytes) or "huge" (a 200 reply of 1 GiB without a length).
    void Fault(std::string_view path, std::string_view mode, int times = 0);
    int Hits(std::string_view path);
    void Clear();

private:
    // A blocking GET of a control path; the body.
    std::string Control(std::string_view path) const;

    ChildServer server;
};
