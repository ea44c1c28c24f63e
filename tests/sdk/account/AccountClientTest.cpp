/*
 * Drives the account client against a test server and checks both the requests it sends and the
 * accounts it keeps in the local store. Requests go through the Core singleton, and their outcomes
 * are collected by Results, which runs frames until the expected number has come. Core keeps state
 * between calls, so the storage tests call Restart to drop what is in memory and make the next
 * SavedAccountList call read the stored text again. The token key lives in its own file beside
 * that text, and several tests damage one or the other between a Restart and the next read.
 */
#include "AccountFixture.h"
#include "foundation/crypto/AES.h"
#include "sdk/account/RillSDKDataKey.h"
#include "sdk/account/TokenProtector.h"
#include "support/LogCapture.h"

#include <set>
#include <sys/stat.h>

namespace {

using namespace RillSDK;
using nlohmann::json;

// Every result a chain receives, in order; the chain tells no host.
template <class T> struct Results {
    // In order of arrival, which equals the order of the requests only when a test waits between
    // them.
    std::vector<std::pair<RillErrorCode, std::shared_ptr<ResponseInfo>>> list;

    // The callback holds a pointer to this object, so the Results must stay in place and outlive
    // each request started with its chain.
    CommonCallbackPtr<T> Chain() {
        return std::make_shared<CommonCallback<T>>(
            nullptr, CallbackType::NONE,
            [this](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
                list.emplace_back(code, info);
                return false;
            },
            nullptr);
    }
    // Frames until `n` results came.
    void WaitFor(std::size_t n) {
        // Each round lets transfers progress and then runs a frame, in which results can be
        // delivered. The limit of 200 rounds turns a lost reply into a failed test, not an endless
        // wait.
        for (int i = 0; i < 200 && list.size() < n; ++i) {
            Engine::WebRequest::WaitForTransfers(10000);
            Engine::PlayerLoop::RunFrame();
        }
        // Equality, not "at least": a chain called twice for one request fails here too.
        ASSERT_EQ(list.size(), n);
    }
};

class AccountClientTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // These tests call Core directly without StartHost, so the address of the test server has
        // to be set by hand. The fixture's own SetUp comes first because `server` belongs to it.
        Core::Instance().SetUrlBase(server->Base());
    }
};

TEST_F(AccountClientTest, EveryRequestSendsItsMembersInOrder) {
    Core& core = Core::Instance();
    Results<ResponseAccountInfo> logins;
    Results<CommonCallbackInfo> sms;
    // A device login carries neither password nor SMS code, and its body in `expected` leaves
    // those members out altogether.
    core.RequestLogin("device-0123456789", std::nullopt, std::nullopt, logins.Chain(), LoginMode::DEVICE_ID);
    logins.WaitFor(1);
    ASSERT_EQ(logins.list[0].first, RillErrorCode::COMMON_SUCC);
    auto guest = std::dynamic_pointer_cast<ResponseAccountInfo>(logins.list[0].second);
    // BindPhoneNumber below is given no open id or token, yet its body carries both. They come
    // from the current account, so the guest has to be set before the bind.
    core.SetCurAccount(
        std::make_shared<AccountData>("游客 3456789", guest->openID, guest->token, "device_id"));

    // The last argument picks the purpose sent to the server: true gives "bind", false gives
    // "verify".
    core.RequestSmsCode("13800000000", sms.Chain(), true);
    sms.WaitFor(1);
    const std::string code = server->SmsCode("13800000000");
    // Checking a code does not use it up: the same `code` completes the bind that follows.
    core.RequestSmsValidate("13800000000", code, sms.Chain());
    sms.WaitFor(2);
    core.BindPhoneNumber("device_id", "13800000000", code, logins.Chain());
    logins.WaitFor(2);
    // The bind leads to two requests, the bind itself and a login with the guest's token, but adds
    // one result to `logins`. Settling here keeps both ahead of the next SMS request, as the order
    // in `expected` demands.
    Settle();
    core.RequestSmsCode("13800000000", sms.Chain(), false);
    sms.WaitFor(3);
    const std::string code2 = server->SmsCode("13800000000");
    core.ChangePasswordWithSmsCode("13800000000", "pa ss", code2, logins.Chain());
    logins.WaitFor(3);
    // Each code is used up by the request it completes: the SMS login takes a new one.
    core.RequestSmsCode("13800000000", sms.Chain(), false);
    sms.WaitFor(4);
    const std::string code3 = server->SmsCode("13800000000");
    // This login and the next are started without a wait between them, so the server may see them
    // in either order. That is why they are compared as a set at the end and not by position.
    core.RequestLogin("13800000000", "pa ss", std::nullopt, logins.Chain(), LoginMode::PASSWORD);
    core.RequestLogin("13800000000", std::nullopt, code3, logins.Chain(), LoginMode::SMS_CODE);
    logins.WaitFor(5);
    for (const auto& [result, info] : logins.list) {
        EXPECT_EQ(result, RillErrorCode::COMMON_SUCC) << info->serviceErrorCodeTranslated.value_or("");
    }

    const std::string token = *guest->token;
    const std::string openid = *guest->openID;
    // Request line and exact body text. Bodies are compared as strings, so a change in member
    // order or spacing fails even when the JSON means the same.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"POST /api/accounts", R"({"acctype":"device_id","accid":"device-0123456789"})"},
        {"POST /api/sms/generate", R"({"mobile":"13800000000","purpose":"bind"})"},
        {"GET /api/sms/validate?mobile=13800000000&smscode=" + code, ""},
        {"POST /api/accounts/bind", R"({"acctype":"device_id","openid":")" + openid +
                                        R"(","mobile":"13800000000","smscode":")" + code + R"(","token":")" +
                                        token + R"("})"},
        // The bound phone account logs in again with the guest's token.
        {"POST /api/accounts",
         R"({"acctype":"open_token","accid":")" + openid + R"(","token":")" + token + R"("})"},
        {"POST /api/sms/generate", R"({"mobile":"13800000000","purpose":"verify"})"},
        {"POST /api/accounts/password", R"({"acctype":"phone_number","accid":"13800000000","smscode":")" +
                                            code2 + R"(","password":"pa ss"})"},
    };
    const json seen = server->Requests();
    // Seven requests are compared by position and the last two as a set, so at least nine must be
    // there before anything is indexed. The third SMS request lies between the two groups and is
    // not compared.
    ASSERT_GE(seen.size(), expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const json& r = seen[i];
        std::string line = r["method"].get<std::string>() + " " + r["path"].get<std::string>();
        // The server records path and query apart. Joining them again lets the GET line show its
        // parameters in the order they were sent.
        if (!r["query"].get<std::string>().empty()) {
            line += "?" + r["query"].get<std::string>();
        }
        EXPECT_EQ(line, expected[i].first);
        EXPECT_EQ(r["body"], expected[i].second) << line;
        // A GET has no body and must not announce a content type.
        EXPECT_EQ(r["content_type"], r["method"] == "POST" ? "application/json" : "") << line;
    }
    // Password and SMS logins, in either order of arrival.
    std::set<std::string> last{seen[seen.size() - 2]["body"], seen[seen.size() - 1]["body"]};
    EXPECT_TRUE(last.contains(R"({"acctype":"phone_number","accid":"13800000000","password":"pa ss"})"));
    EXPECT_TRUE(
        last.contains(R"({"acctype":"phone_number","accid":"13800000000","smscode":")" + code3 + R"("})"));
}

TEST_F(AccountClientTest, RepliesMapToCodesAndTexts) {
    // One faulty reply and what the caller gets for it. An empty errorCode or text also matches a
    // member that was not set, since both are read with value_or("").
    struct Case {
        const char* fault;
        RillErrorCode code;
        const char* errorCode;
        const char* text;
    };
    // Three groups of outcome: a reply that arrives but is no valid login gives ERROR_COMMON_FAIL,
    // an empty one ERROR_UNKNOWN, and an HTTP error status ERROR_COMMON_CONNECTION_FAILED, the
    // same for 404 and 500.
    const Case cases[] = {
        {"reply-%7B%22error%22%3A%7B%22code%22%3A452%2C%22message%22%3A%22x%22%7D%7D",
         RillErrorCode::ERROR_COMMON_FAIL, "452", "令牌无效，请重新登录"},
        {"reply-%7B%22error%22%3A%22oops%22%7D", RillErrorCode::ERROR_COMMON_FAIL, "unkown error code",
         "unkown error msg"},
        {"reply-%7B%22error%22%3A%7B%22code%22%3A%227%22%2C%22message%22%3A%22%22%7D%7D",
         RillErrorCode::ERROR_COMMON_FAIL, "7", "unkown error msg"},
        {"reply-%7B%7D", RillErrorCode::ERROR_COMMON_FAIL, "", "未知错误"},
        {"reply-%7B%22openid%22%3A%22o%22%2C%22accid%22%3A%22a%22%2C%22token%22%3A%22t%22%7D",
         RillErrorCode::ERROR_COMMON_FAIL, "", "未知错误"},
        {"garbage", RillErrorCode::ERROR_COMMON_FAIL, "", "未知错误"},
        {"empty", RillErrorCode::ERROR_UNKNOWN, "", "未知错误"},
        {"status-500", RillErrorCode::ERROR_COMMON_CONNECTION_FAILED, "", "未知错误"},
        {"status-404", RillErrorCode::ERROR_COMMON_CONNECTION_FAILED, "", "未知错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        server->Fault("accounts", c.fault);
        // Fresh for each case, so that WaitFor(1) and list[0] refer to this request alone.
        Results<ResponseAccountInfo> results;
        Core::Instance().RequestLogin("dev", std::nullopt, std::nullopt, results.Chain(),
                                      LoginMode::DEVICE_ID);
        results.WaitFor(1);
        EXPECT_EQ(results.list[0].first, c.code);
        EXPECT_EQ(results.list[0].second->serviceErrorCode.value_or(""), c.errorCode);
        EXPECT_EQ(results.list[0].second->serviceErrorCodeTranslated.value_or(""), c.text);
    }
    // An SMS check whose reply is an empty object succeeds.
    Results<CommonCallbackInfo> sms;
    // The same fault makes the login above fail, so what counts as success depends on the kind of
    // request.
    server->Fault("sms/validate", "reply-%7B%7D");
    Core::Instance().RequestSmsValidate("13800000000", "1234", sms.Chain());
    sms.WaitFor(1);
    EXPECT_EQ(sms.list[0].first, RillErrorCode::COMMON_SUCC);
}

TEST_F(AccountClientTest, TranslationTableAndAddresses) {
    // A known code wins over the server's own message, here "x". An unknown code such as 999, or
    // no code at all, passes the message through unchanged.
    EXPECT_EQ(Core::TranslateServiceErrorCode("1011", "x"), "账号密码错误");
    EXPECT_EQ(Core::TranslateServiceErrorCode("100", ""), "非法参数");
    EXPECT_EQ(Core::TranslateServiceErrorCode("999", "server text"), "server text");
    EXPECT_EQ(Core::TranslateServiceErrorCode(std::nullopt, "m"), "m");

    Core& core = Core::Instance();
    core.SetUrlBase("https://accounts.example/v1");
    // Base and path are joined as they stand, with no slash added: "v1" gives "v1accounts", while
    // "v1/" gives "v1/sms/validate". Callers pass the base with its final slash.
    EXPECT_EQ(core.Urls().Login(), "https://accounts.example/v1accounts");
    core.SetUrlBase("https://accounts.example/v1/");
    EXPECT_EQ(core.Urls().SmsCodeValidate(), "https://accounts.example/v1/sms/validate");
    // With the second setting false, a plain http base is refused even on the loopback address.
    // UrlBase then reads empty and does not keep the https base set before.
    AccountSettings::Configure({"1069000000", false});
    core.SetUrlBase("http://127.0.0.1:1/api/");
    EXPECT_EQ(core.Urls().UrlBase(), "");
}

TEST_F(AccountClientTest, SavedListKeepsTenNewestFirstAndMovesRepeats) {
    Core& core = Core::Instance();
    // Eleven different names: i from 0 to 9 gives the endings 0 to 9, and i = 10 gives ending 0
    // with an "x", so it is no repeat of the first. The eleventh pushes out the oldest,
    // 13800000000, and leaves 13800000001 at the back.
    for (int i = 0; i < 11; ++i) {
        core.AddAccountData(
            std::make_shared<AccountData>("1380000000" + std::to_string(i % 10) + (i == 10 ? "x" : ""),
                                          "o" + std::to_string(i), "t" + std::to_string(i), "phone_number"));
    }
    ASSERT_EQ(core.SavedAccountList().size(), 10u);
    EXPECT_EQ(core.SavedAccountList().front()->dispName, "13800000000x");
    EXPECT_EQ(core.SavedAccountList().back()->dispName, "13800000001");
    // The open id differs from the saved "o5", so the entry is recognised by its display name. It
    // moves to the front with the new token and the list does not grow.
    core.AddAccountData(std::make_shared<AccountData>("13800000005", "o5b", "t5b", "phone_number"));
    ASSERT_EQ(core.SavedAccountList().size(), 10u);
    EXPECT_EQ(core.SavedAccountList().front()->token, "t5b");
    // Valid positions here are 0 to 9. One past the end and a negative one are ignored.
    core.DelAccountData(10);
    core.DelAccountData(-1);
    EXPECT_EQ(core.SavedAccountList().size(), 10u);

    // The stored form: four members in order, the token protected; a fresh process reads the same list.
    const auto stored =
        nlohmann::ordered_json::parse(RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST));
    // The text was parsed as ordered_json, which keeps members as written. Plain json sorts its
    // keys and could not show the stored order.
    std::vector<std::string> keys;
    for (const auto& [k, v] : stored[0].items()) {
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"rillsdk_username_phonenumber", "rillsdk_openid",
                                              "rillsdk_token", "rillsdk_acctype"}));
    EXPECT_NE(stored[0]["rillsdk_token"], "t5b");
    // Without this the list could come from memory and would prove nothing about the stored text.
    Restart();
    ASSERT_EQ(Core::Instance().SavedAccountList().size(), 10u);
    EXPECT_EQ(Core::Instance().SavedAccountList().front()->token, "t5b");
    // Searches the raw bytes of the store, so a plain token left anywhere in it is found, not just
    // one in the list's own entry.
    EXPECT_EQ(StoreBytes().find("t5b"), std::string::npos);
}

TEST_F(AccountClientTest, StoredListLoadsTolerantlyAndReprotectsPlainTokens) {
    // Of four entries one is usable: the first is a number, "a" has no account type and "c" has a
    // null open id. A bad entry is skipped without losing the good one beside it.
    RillUtils::SaveData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST,
                        R"([5, {"rillsdk_username_phonenumber":"a","rillsdk_openid":"o","rillsdk_token":"t"},
                            {"rillsdk_username_phonenumber":"b","rillsdk_openid":"ob","rillsdk_token":"plain-legacy",
                             "rillsdk_acctype":"device_id"},
                            {"rillsdk_username_phonenumber":"c","rillsdk_openid":null,"rillsdk_token":"t",
                             "rillsdk_acctype":"x"}])");
    const auto& list = Core::Instance().SavedAccountList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->token, "plain-legacy");
    const json stored = json::parse(RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST));
    // Nothing was added or deleted since the read, so loading alone has rewritten the plain token
    // in protected form.
    EXPECT_NE(stored[0]["rillsdk_token"], "plain-legacy");
    EXPECT_EQ(TokenProtector::Open(stored[0]["rillsdk_token"].get<std::string>()).token, "plain-legacy");
    // Text that is empty, not JSON or not an array counts as no saved accounts. The Restart comes
    // before the write so that the next read loads this text and not the earlier list.
    for (const char* text : {"", "not json", "{}"}) {
        Restart();
        RillUtils::SaveData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST, text);
        EXPECT_TRUE(Core::Instance().SavedAccountList().empty()) << text;
    }
}

TEST_F(AccountClientTest, TamperedTokenOrKeyIsRefused) {
    Core::Instance().AddAccountData(std::make_shared<AccountData>("a", "o", "secret-token-1", "device_id"));
    const std::filesystem::path keyFile =
        std::filesystem::path(Engine::Application::PersistentDataPath()) / "account.key";
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask leaves the permission bits: the owner may read and write, group and others get
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(st.st_size, 32);

    // One flipped bit in the cipher text.
    json stored = json::parse(RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST));
    auto bytes = BrixFramework::AES::FromBase64(stored[0]["rillsdk_token"].get<std::string>());
    // The token is decoded first and encoded again afterwards, so the text remains valid Base64
    // and the refusal must come from checking the protected content.
    bytes[bytes.size() / 2] ^= 1;
    stored[0]["rillsdk_token"] = BrixFramework::AES::ToBase64(bytes);
    RillUtils::SaveData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST, stored.dump());
    Restart();
    EXPECT_TRUE(Core::Instance().SavedAccountList().empty());

    // A key file others may read is replaced: the old tokens no longer open.
    Restart();
    // The damaged entry is out of the way and a new token is saved under the key, so the next
    // check depends on the file mode alone.
    Core::Instance().AddAccountData(std::make_shared<AccountData>("a", "o", "secret-token-2", "device_id"));
    Restart();
    ::chmod(keyFile.c_str(), 0644);
    EXPECT_TRUE(Core::Instance().SavedAccountList().empty());
}

// A key file that cannot be read is reported once; no new key is made over it, the stored list stays as it
// was (also through a login that would save), and the accounts come back once the file reads again.
TEST_F(AccountClientTest, UnreadableKeyFileKeepsTheSavedAccounts) {
    namespace fs = std::filesystem;
    const fs::path keyFile = fs::path(Engine::Application::PersistentDataPath()) / "account.key";
    const fs::path aside = keyFile.string() + ".aside";
    // The real key file is moved aside in both rounds. "link" puts a symbolic link to it in its
    // place, which is refused although the bytes behind it are right; "folder" puts a directory
    // there.
    for (const char* how : {"link", "folder"}) {
        Restart();
        Core::Instance().AddAccountData(
            std::make_shared<AccountData>("a", "o", "secret-token-3", "device_id"));
        // Kept as raw text, so that the comparison below also notices a rewrite that leaves the
        // accounts the same.
        const std::string stored = RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST);
        Restart();
        fs::rename(keyFile, aside);
        if (std::string_view(how) == "link")
            fs::create_symlink(aside, keyFile);
        else
            fs::create_directory(keyFile);

        // Capture starts after the setup and spans both the load and the add, two operations that
        // need the key, so a report from each would make the count 2.
        LogCapture log;
        EXPECT_TRUE(Core::Instance().SavedAccountList().empty()) << how;
        // With the key unreadable the list looks empty. Saving it with "b" alone would overwrite
        // the entry of "a", so the add must leave the stored text untouched.
        Core::Instance().AddAccountData(std::make_shared<AccountData>("b", "ob", "t-b", "device_id"));
        EXPECT_EQ(RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST), stored) << how;
        int reports = 0;
        for (const LogCapture::Entry& entry : log.Take())
            reports += entry.message.find("account key file") != std::string::npos;
        EXPECT_EQ(reports, 1) << how;

        Restart();
        // Removes the link itself and not the file it points to, or the empty directory, and frees
        // the name for the real key.
        fs::remove(keyFile);
        fs::rename(aside, keyFile);
        // Both rounds save the same name "a", so the second replaces the first and the size stays
        // 1.
        ASSERT_EQ(Core::Instance().SavedAccountList().size(), 1u) << how;
        EXPECT_EQ(Core::Instance().SavedAccountList()[0]->token, "secret-token-3") << how;
    }
}

TEST(AccountRules, InputRulesAndNames) {
    // Eleven digits are enough; there is no test of the leading digits, so eleven zeros pass.
    for (const char* ok : {"13800000000", "00000000000"}) {
        EXPECT_TRUE(RillUtils::isPhoneNumber(ok)) << ok;
    }
    // Ten digits, twelve digits, a letter, full-width digits and nothing: the length must be exact
    // and the digits must be ASCII.
    for (const char* bad : {"1380000000", "138000000000", "1380000000a", "１３８００００００００", ""}) {
        EXPECT_FALSE(RillUtils::isPhoneNumber(bad)) << bad;
    }
    // Four to six characters, where letters and the underscore count as well as digits.
    for (const char* ok : {"1234", "ab_9", "123456"}) {
        EXPECT_TRUE(RillUtils::isSmsCode(ok)) << ok;
    }
    for (const char* bad : {"123", "1234567", "12 4", "12-4"}) {
        EXPECT_FALSE(RillUtils::isSmsCode(bad)) << bad;
    }
    EXPECT_TRUE(RillUtils::isPassword("abcd"));
    // Characters outside ASCII are accepted; no limit to letters and digits applies.
    EXPECT_TRUE(RillUtils::isPassword("密码密码"));
    EXPECT_TRUE(RillUtils::isPassword(std::string(20, 'x')));
    // One below the shortest length of 4, one above the longest of 20, then a space and a tab
    // inside an otherwise acceptable length.
    for (std::string bad :
         {std::string("abc"), std::string(21, 'x'), std::string("ab cd"), std::string("abc\t")}) {
        EXPECT_FALSE(RillUtils::isPassword(bad)) << bad;
    }
    // Below six characters the strength is 1 whatever the mix, as "aB3$x" shows. From six on it is
    // the number of kinds among lower case, upper case, digits and symbols, at most 3: "abc123"
    // has two and gives 2, "aB3xy$" has four and gives 3.
    const std::pair<const char*, int> strengths[] = {{"", 0},       {"aB3$x", 1},  {"abcdef", 1},
                                                     {"abc123", 2}, {"aB3xyz", 3}, {"aB3xy$", 3}};
    for (const auto& [text, strength] : strengths) {
        EXPECT_EQ(RillUtils::GetPasswordStrength(text), strength) << text;
    }
    // The name takes the last seven characters of the device id; a shorter id is used whole.
    EXPECT_EQ(RillSDKAccountCore::GetGuestDispName("0123456789abcdef0123456789abcdef"), "游客 9abcdef");
    EXPECT_EQ(RillSDKAccountCore::GetGuestDispName("ab123"), "游客 ab123");
    EXPECT_EQ(RillUtils::FillPrePath("Content/AccountButton", 10), "Content/AccountButton10/");
    // Just the final digit and the slash are taken off, so for a two-digit number the "1" stays
    // and the result is not the path given to FillPrePath above.
    EXPECT_EQ(RillUtils::GetPrePath("Content/AccountButton10/"), "Content/AccountButton1");
}

} // namespace
