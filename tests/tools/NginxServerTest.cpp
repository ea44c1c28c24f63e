/*
 * Tests the helper that runs nginx over a folder, seen from outside: files are fetched over HTTP
 * with libcurl, and a plain socket shows whether the port still listens. Content is written under
 * the fixture's root before a server is started on it.
 */
#include "support/NginxServer.h"

#include "PublishFixture.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

namespace fs = std::filesystem;

// The status stays 0 when the transfer itself fails, which no HTTP answer uses.
struct Reply {
    long status = 0;
    std::string body;
};

// libcurl may hand over a body in several pieces, so each is appended; returning less than the
// size given would abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Reply Get(const std::string& url) {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    // Limits the whole transfer to ten seconds, so a server that hangs fails the test instead of
    // blocking it.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    }
    curl_easy_cleanup(curl);
    return reply;
}

// Tells whether anything accepts a TCP connection on the loopback port; once the listener is gone,
// connect() fails.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

using NginxServerTest = PublishFixture;

TEST_F(NginxServerTest, ServesTheFolderOnLoopbackUntilDestroyed) {
    // The length is given because the text holds a zero byte: 5 + 1 + 4 + 1 = 11. Without it the
    // string would end after "patch".
    const std::string bytes("patch\0data\xff", 11);
    WriteText(root / "www" / "bundles" / "linux" / "a file.q", bytes);
    int port = 0;
    fs::path folder;
    {
        NginxServer server(root / "www");
        port = server.Port();
        folder = server.Folder();
        EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(port));
        // The doubled slash and the escaped space must both lead to the file written above.
        const Reply file = Get(server.Url() + "/bundles/linux//a%20file.q");
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(file.body, bytes);
        EXPECT_EQ(Get(server.Url() + "/missing").status, 404);
        EXPECT_TRUE(fs::exists(folder / "nginx.conf"));
    }
    // Port and folder were copied out of the block, since the server is gone here.
    EXPECT_FALSE(Accepts(port));
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(NginxServerTest, TwoServersRunSideBySide) {
    WriteText(root / "one" / "f", "1");
    WriteText(root / "two" / "f", "2");
    // Both live until the end of the test, so they need different ports and must not mix up their
    // folders.
    NginxServer one(root / "one");
    NginxServer two(root / "two");
    EXPECT_NE(one.Port(), two.Port());
    EXPECT_EQ(Get(one.Url() + "/f").body, "1");
    EXPECT_EQ(Get(two.Url() + "/f").body, "2");
}

} // namespace
