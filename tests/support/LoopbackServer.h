#pragma once

#include "ChildServer.h"

#include <string>
#include <string_view>

// The loopback HTTP peer (loopback_server.py) in a child process, for the life of this object.
class LoopbackServer {
public:
    int Port() const { return server.Port(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }
    std::string Url(std::string_view path) const { return "http://" + Host() + std::string(path); }

private:
    ChildServer server{std::string(SALTMARCH_TEST_DIR) + "/support/loopback_server.py"};
};
