/*
 * Runs nginx as a child process on a probed loopback port. The constructor makes a temporary
 * folder and calls Start up to five times; each call probes for a port again, writes the
 * configuration, spawns nginx and polls until it accepts a connection, exits or ten seconds pass.
 * Start and Stop share pid, which is positive while there is a child to signal and reap, and -1
 * otherwise.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port that was free a moment ago.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back into address.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!ok) {
        throw std::runtime_error("no free loopback port");
    }
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address = Loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Makes a quoted nginx string, with a backslash before each quote or backslash in the path, so a
// path with spaces stays one argument: a "b becomes "a \"b".
std::string Quoted(const fs::path& path) {
    std::string text = "\"";
    for (const char c : path.string()) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    return text + "\"";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

NginxServer::NginxServer(const fs::path& root) {
    std::string pattern = (fs::temp_directory_path() / "nginx-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    folder = pattern;
    // The port may be taken between the probe and nginx's bind: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Start(fs::absolute(root))) {
            return;
        }
    }
    // Read before the folder goes. The destructor does not run when the constructor throws, so the
    // folder is removed here.
    const std::string log = ReadText(folder / "error.log") + ReadText(folder / "nginx.out");
    fs::remove_all(folder);
    throw std::runtime_error("nginx did not start: " + log);
}

NginxServer::~NginxServer() {
    Stop();
    // Given an error code, remove_all does not throw on a filesystem error, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string NginxServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

bool NginxServer::Start(const fs::path& root) {
    port = FreePort();
    const fs::path conf = folder / "nginx.conf";
    {
        std::ofstream out(conf);
        const auto at = [&](const char* name) { return Quoted(folder / name); };
        // With no daemon and no master process, the spawned process is the server itself, so pid
        // stays right for waitpid and one SIGTERM stops it.
        out << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            << "pid " << at("nginx.pid") << ";\nerror_log " << at("error.log") << ";\n"
            << "events { worker_connections 256; }\n"
            << "http {\n"
            << "  access_log " << at("access.log") << ";\n"
            << "  client_body_temp_path " << at("client_body") << ";\n"
            << "  proxy_temp_path " << at("proxy") << ";\n"
            << "  fastcgi_temp_path " << at("fastcgi") << ";\n"
            << "  uwsgi_temp_path " << at("uwsgi") << ";\n"
            << "  scgi_temp_path " << at("scgi") << ";\n"
            << "  default_type application/octet-stream;\n"
            << "  server {\n"
            << "    listen 127.0.0.1:" << port << ";\n"
            << "    root " << Quoted(root) << ";\n"
            << "  }\n}\n";
        if (!out) {
            throw std::runtime_error("cannot write " + conf.string());
        }
    }
    const std::string prefix = folder.string() + "/";
    const std::string confText = conf.string();
    const std::string errorLog = (folder / "error.log").string();
    const std::string output = (folder / "nginx.out").string();
    const char* argv[] = {"nginx",          "-p", prefix.c_str(),   "-c",
                          confText.c_str(), "-e", errorLog.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of earlier attempts for the constructor's message. Descriptor 1
    // is opened first because the next action copies it to 2.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned =
        posix_spawnp(&pid, "nginx", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid = -1;
        throw std::runtime_error("cannot run nginx");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // An nginx that has exited ends the attempt at once. This call has already reaped it, so
        // pid is cleared to keep Stop from signalling a process id that may be reused.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        if (Accepts(port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return false;
}

void NginxServer::Stop() {
    // kill with 0 or -1 would signal a whole group or every process it may reach, not one child.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    int status = 0;
    // Waits until nginx is gone, so the destructor removes the folder after its user has exited; a
    // wait interrupted by a signal starts again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}
