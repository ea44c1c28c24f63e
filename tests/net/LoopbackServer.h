/*
 * Starts a Python HTTP server as a child process and learns its port from the first number the
 * child prints. The constructor spawns the script with its standard output on a pipe and waits for
 * that number, so a constructed object already knows its port. The address methods build on the
 * stored port, and the destructor ends the child.
 */
#pragma once

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The loopback HTTP peer (loopback_server.py) in a child process, for the life of this object.
class LoopbackServer {
public:
    LoopbackServer() {
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(SALTMARCH_TEST_DIR) + "/net/loopback_server.py";
        char* argv[] = {const_cast<char*>("python3"), script.data(), nullptr};
        int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ);
        // The parent's write end closes next: while it stayed open, a child that exits silently
        // would never give the reader an end of file.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start python3");
        }
        std::FILE* in = ::fdopen(out[0], "r");
        if (in == nullptr || std::fscanf(in, "%d", &port) != 1) {
            throw std::runtime_error("loopback server did not start");
        }
        std::fclose(in);
    }
    ~LoopbackServer() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // A copy would kill and reap the same process a second time.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
    // The path is appended as it stands, so it needs its leading slash.
    std::string Url(std::string_view path) const { return "http://" + Host() + std::string(path); }

private:
    pid_t pid = 0;
    int port = 0;
};
