/*
 * Ties a child process to one object: the constructor starts it with standard output on a pipe and
 * returns once a port number has been read, and the destructor kills and reaps it.
 */
#pragma once

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A python3 script in a child process that prints the loopback port it listens on, then serves until this
// object goes.
class ChildServer {
public:
    explicit ChildServer(std::string script, std::vector<std::string> args = {}) {
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv{const_cast<char*>("python3"), script.data()};
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start python3");
        }
        std::FILE* in = ::fdopen(out[0], "r");
        // Blocks until the number arrives. The parent's write end is already closed, so a script
        // that exits early gives end of file instead of an endless wait. The pipe closes right
        // after, so the script must print nothing more to standard output.
        const bool read = in != nullptr && std::fscanf(in, "%d", &port) == 1;
        if (in != nullptr) {
            std::fclose(in);
        }
        if (!read) {
            // A constructor that throws gets no destructor call, so the child has to be ended
            // here.
            Stop();
            throw std::runtime_error("loopback server did not start");
        }
    }
    ~ChildServer() { Stop(); }
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    int Port() const { return port; }

private:
    void Stop() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t pid = 0;
    int port = 0;
};
