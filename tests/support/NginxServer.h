#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

// nginx serving a folder on a free loopback port, with its own configuration, logs and temporary files in
// a temporary folder; stopped and cleaned up on destruction. Needs no root.
class NginxServer {
public:
    // Throws std::runtime_error (with nginx's error log) when nginx does not come up.
    explicit NginxServer(const std::filesystem::path& root);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    int Port() const { return port; }
    // "http://127.0.0.1:<port>", without a final slash.
    std::string Url() const;
    // The folder of the configuration and the logs.
    const std::filesystem::path& Folder() const { return folder; }

private:
    bool Start(const std::filesystem::path& root);
    void Stop();

    std::filesystem::path folder;
    int port = 0;
    pid_t pid = -1;
};
