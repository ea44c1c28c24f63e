/*
 * Runs the account server as a child process and tests its replies to logins, text message codes,
 * passwords and malformed requests. A test calls Start before anything else, because the request
 * helpers take the port from `server`. Get and Post build complete requests and pass them to Raw,
 * which returns status and body as a Reply. StoredText opens the server's database directly, both
 * to see what is stored and to move times back, so that testing an expiry takes no waiting.
 */
#include "support/ChildServer.h"
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Reply {
    int status = 0;
    std::string body;
    // A body that is not JSON gives a discarded value instead of an exception. Error finds no
    // "error" in it and returns "" for such a body too, which is why a check for success can also
    // look at the status or print the body.
    json Json() const { return json::parse(body, nullptr, false); }
    // The error code of an error reply, "" for success.
    std::string Error() const {
        // dump() turns the numeric code into text, so 1004 becomes "1004" and can be compared with
        // a literal.
        const json j = Json();
        return j.contains("error") ? j["error"]["code"].dump() : "";
    }
};

// The loopback account server over a SQLite file in a fresh folder, spoken to in raw HTTP/1.1 so a test can
// send what no client library would.
class AccountServerTest : public ::testing::Test {
protected:
    // The test controls are the paths that begin with "/__", and they are switched on by default
    // here. Passing an empty list starts the server without them.
    void Start(std::vector<std::string> extra = {"--test-controls"}) {
        std::vector<std::string> args{"--db", (folder.path / "accounts.sqlite").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ChildServer>(
            std::string(SALTMARCH_TEST_DIR) + "/../tools/account/account-server.py", args);
    }

    // Each request uses its own connection. If connecting or sending fails, the reply keeps status
    // 0 and an empty body, which no HTTP answer has as its status.
    Reply Raw(const std::string& request) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Reply reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(request.size())) {
            ::shutdown(fd, SHUT_WR);
            // The sending side is closed by now, so the server sees the end of the request even
            // when Content-Length announces more bytes than were sent. Without that, both sides
            // could wait for each other.
            std::string text;
            char buffer[4096];
            // The answer is read until the server closes the connection, which the requests ask
            // for with "Connection: close".
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                text.append(buffer, static_cast<size_t>(n));
            // The prefix has nine characters, so "HTTP/1.1 404 Not Found" gives 404 from the three
            // characters at position 9.
            if (text.starts_with("HTTP/1.1 "))
                reply.status = std::stoi(text.substr(9, 3));
            const size_t end = text.find("\r\n\r\n");
            reply.body = end == std::string::npos ? "" : text.substr(end + 4);
        }
        ::close(fd);
        return reply;
    }
    Reply Get(const std::string& path) const {
        return Raw("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
    Reply Post(const std::string& path, const json& body) const {
        const std::string text = body.dump();
        return Raw("POST /api/" + path +
                   " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                   "Content-Length: " + std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
    }
    // The code is read back through a test control, so this works only with the switch on. Each
    // call also counts towards the number of codes a mobile may get in one minute.
    std::string NewCode(const std::string& mobile) const {
        EXPECT_EQ(Post("sms/generate", {{"mobile", mobile}, {"purpose", "verify"}}).Error(), "");
        return Get("/__sms/" + mobile).body;
    }
    Reply SmsLogin(const std::string& mobile, const std::string& code) const {
        return Post("accounts", {{"acctype", "phone_number"}, {"accid", mobile}, {"smscode", code}});
    }
    // Setting a password needs a code of its own, so this requests a new one and adds to that
    // count as well.
    Reply SetPassword(const std::string& mobile, const std::string& password) const {
        return Post("accounts/password", {{"acctype", "phone_number"},
                                          {"accid", mobile},
                                          {"smscode", NewCode(mobile)},
                                          {"password", password}});
    }
    Reply PasswordLogin(const std::string& mobile, const std::string& password) const {
        return Post("accounts", {{"acctype", "phone_number"}, {"accid", mobile}, {"password", password}});
    }
    // Every text value of every row of the SQLite file, joined.
    std::string StoredText(const std::string& sql) const {
        // The file is opened without the flag to create it, so a missing database gives an empty
        // text and no new file. It is opened for writing because tests also pass UPDATE
        // statements.
        sqlite3* db = nullptr;
        std::string all;
        if (sqlite3_open_v2((folder.path / "accounts.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK) {
            sqlite3_exec(
                db, sql.c_str(),
                [](void* out, int n, char** values, char**) {
                    // This runs once for each row. A NULL becomes an empty text and each value is
                    // followed by a bar, so two rows with the single values a and b give "a|b|".
                    // Returning 0 lets the query go on.
                    for (int i = 0; i < n; ++i)
                        *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "") + "|";
                    return 0;
                },
                &all, nullptr);
        }
        sqlite3_close(db);
        return all;
    }

    TempFolder folder;
    std::unique_ptr<ChildServer> server;
};

TEST_F(AccountServerTest, KeepsNoPasswordOrTokenInTheClear) {
    Start();
    const std::string mobile = "13800000001";
    const Reply first = SmsLogin(mobile, NewCode(mobile));
    ASSERT_EQ(first.Error(), "") << first.body;
    ASSERT_EQ(SetPassword(mobile, "hunter22").Error(), "");
    const Reply second = PasswordLogin(mobile, "hunter22");
    ASSERT_EQ(second.Error(), "") << second.body;
    // Whole rows are read, so a secret is found in whichever column it might be stored. The search
    // covers the password and the tokens of both logins.
    const std::string stored = StoredText("SELECT * FROM accounts");
    for (const std::string& secret : {std::string("hunter22"), first.Json()["token"].get<std::string>(),
                                      second.Json()["token"].get<std::string>()})
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret << " in " << stored;
    EXPECT_NE(stored.find("pbkdf2-sha256$"), std::string::npos) << stored;
    // Two accounts with one password get different hashes (salted).
    const std::string other = "13800000002";
    SmsLogin(other, NewCode(other));
    SetPassword(other, "hunter22");
    const std::string hashes = StoredText("SELECT password FROM accounts WHERE password IS NOT NULL");
    EXPECT_NE(hashes.substr(0, hashes.find('|')), hashes.substr(hashes.find('|') + 1)) << hashes;
    struct stat st {};
    ASSERT_EQ(::stat((folder.path / "accounts.sqlite").c_str(), &st), 0);
    // The octal mask 077 covers the rights of the group and of others. Mode 0600 leaves 0 and
    // passes, while 0644 would leave 044.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // The token itself works once; the one it replaced no longer does.
    const std::string openid = second.Json()["openid"];
    const Reply renewed =
        Post("accounts", {{"acctype", "open_token"}, {"accid", openid}, {"token", second.Json()["token"]}});
    EXPECT_EQ(renewed.Error(), "") << renewed.body;
    EXPECT_EQ(
        Post("accounts", {{"acctype", "open_token"}, {"accid", openid}, {"token", second.Json()["token"]}})
            .Error(),
        "452");
}

TEST_F(AccountServerTest, SmsCodesAreSingleUseExpireAndAllowFiveTries) {
    Start();
    const std::string mobile = "13800000003";
    // A validation leaves the code for the request it precedes; that request uses it up.
    std::string code = NewCode(mobile);
    EXPECT_EQ(Get("/api/sms/validate?mobile=" + mobile + "&smscode=" + code).Error(), "");
    EXPECT_EQ(SmsLogin(mobile, code).Error(), "");
    EXPECT_EQ(SmsLogin(mobile, code).Error(), "1004");

    code = NewCode(mobile);
    // The wrong code must differ from the real one, which could happen to be "0000"; in that case
    // "1111" is used.
    const std::string wrong = code == "0000" ? "1111" : "0000";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SmsLogin(mobile, wrong).Error(), "1004") << i;
    // Four wrong tries get 1004 and the fifth gets 1006. After that even the right code is
    // answered with 1004, so the tries have used it up.
    EXPECT_EQ(SmsLogin(mobile, wrong).Error(), "1006");
    EXPECT_EQ(SmsLogin(mobile, code).Error(), "1004");

    code = NewCode(mobile);
    // The newest code is made 301 seconds older, one second more than five minutes, and is then
    // refused as expired with 1005. Only that row is changed; the two earlier codes keep their
    // times and go on counting for the current minute.
    StoredText("UPDATE sms SET sent = sent - 301 WHERE rowid = (SELECT MAX(rowid) FROM sms)");
    EXPECT_EQ(SmsLogin(mobile, code).Error(), "1005");
    // The two spent codes of this minute still count towards its five.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Post("sms/generate", {{"mobile", mobile}, {"purpose", "verify"}}).Error(), "") << i;
    // Two earlier codes and the three just sent make five, so one more request in the same minute
    // is refused with 1002.
    EXPECT_EQ(Post("sms/generate", {{"mobile", mobile}, {"purpose", "verify"}}).Error(), "1002");
}

TEST_F(AccountServerTest, FiveWrongPasswordsStopPasswordLogins) {
    Start();
    const std::string mobile = "13800000004";
    SmsLogin(mobile, NewCode(mobile));
    SetPassword(mobile, "right1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PasswordLogin(mobile, "wrong" + std::to_string(i)).Error(), "1011") << i;
    // The right password is refused too, so after five failures it is the count that decides and
    // not the password.
    EXPECT_EQ(PasswordLogin(mobile, "right1").Error(), "1002");
    // Making the failures 301 seconds older takes them out of the count, and the same password
    // works again.
    StoredText("UPDATE password_failures SET at = at - 301");
    EXPECT_EQ(PasswordLogin(mobile, "right1").Error(), "");
}

TEST_F(AccountServerTest, ControlsNeedTheTestSwitch) {
    Start({});
    const std::string mobile = "13800000005";
    // A code is requested first so that the control path for this mobile has something it could
    // give away.
    EXPECT_EQ(Post("sms/generate", {{"mobile", mobile}, {"purpose", "verify"}}).Error(), "");
    for (const char* path : {"/__sms/13800000005", "/__requests", "/__clear", "/__expire/x",
                             "/__channel/a/b/c", "/__fault/garbage/accounts"}) {
        const Reply reply = Get(path);
        EXPECT_EQ(reply.status, 404) << path;
        // The code consists of digits, so a body without a digit cannot contain it. The check is
        // stricter than that: a body that repeats the mobile or gives a numeric error code would
        // fail as well.
        EXPECT_EQ(reply.body.find_first_of("0123456789"), std::string::npos) << path << reply.body;
    }
    // The ordinary requests must work without the switch.
    EXPECT_EQ(Post("accounts", {{"acctype", "device_id"}, {"accid", "d1"}}).status, 200);
}

TEST_F(AccountServerTest, BadRequestsGet400AndTheServerGoesOn) {
    Start();
    // The blank line that ends the headers is left out, so each case can add its own
    // Content-Length and body.
    const std::string head = "POST /api/accounts HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // The cases are a length that is no number, a negative one, a huge one, one of 40 with two
    // bytes sent, a body of the right length that is not JSON, and valid JSON that is an array
    // instead of an object.
    for (const std::string& request :
         {head + "Content-Length: abc\r\n\r\n{}", head + "Content-Length: -5\r\n\r\n{}",
          head + "Content-Length: 99999999999\r\n\r\n{}", head + "Content-Length: 40\r\n\r\n{}",
          head + "Content-Length: 5\r\n\r\nnope!", head + "Content-Length: 2\r\n\r\n[]"}) {
        EXPECT_EQ(Raw(request).status, 400) << request;
    }
    // The server was not restarted after the six refusals, so this answer shows that the same
    // process still works.
    const Reply ok = Post("accounts", {{"acctype", "device_id"}, {"accid", "d2"}});
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Error(), "") << ok.body;
}

} // namespace
