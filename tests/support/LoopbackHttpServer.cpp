/*
 * Fault, Hits and Clear are plain GETs to control paths of the child server, and the answer, where
 * one is needed, is the reply's body. Control makes them over a raw blocking socket, one
 * connection per call, and throws when it cannot connect.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer(const std::filesystem::path& folder)
    : server(std::string(SALTMARCH_TEST_DIR) + "/support/LoopbackHttpServer.py", {folder.string()}) {}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + std::string(path);
}

void LoopbackHttpServer::Fault(std::string_view path, std::string_view mode, int times) {
    // The path follows a slash of its own: Fault("/a.txt", "404", 2) requests
    // /__fault/404/2//a.txt.
    Control("/__fault/" + std::string(mode) + "/" + std::to_string(times) + "/" + std::string(path));
}

int LoopbackHttpServer::Hits(std::string_view path) {
    return std::stoi(Control("/__hits/" + std::string(path)));
}

void LoopbackHttpServer::Clear() {
    Control("/__clear");
}

std::string LoopbackHttpServer::Control(std::string_view path) const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot reach the loopback server");
    }
    const std::string request = "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), 0);
    std::string reply;
    char buffer[4096];
    ssize_t n = 0;
    // The reply ends when the server closes the connection; Content-Length is not looked at.
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const auto body = reply.find("\r\n\r\n");
    // The 4 skips the blank line that ends the headers. A reply without one yields an empty
    // string, on which std::stoi in Hits throws.
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}
