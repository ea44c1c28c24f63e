/*
 * Plays the account dialogs as a user would, by typing into fields and clicking controls found by
 * path, with the test server answering the requests behind them. Each test starts the host, opens
 * a dialog through Facade or Center, and then checks the open states, the visible labels, the
 * reports to the host and the saved accounts. Settle or Frames must stand between a click that
 * sends a request and the check of its outcome. Restart followed by StartHost plays the next start
 * of the program, with the stored data kept.
 */
#include "AccountFixture.h"
#include "sdk/account/CountdownButton.h"
#include "sdk/account/RillSDKDataKey.h"
#include "support/LogCapture.h"

namespace {

using namespace RillSDK;
using P = PrimDialogType;

class AccountDialogTest : public AccountFixture {
protected:
    static std::string Joined(LogCapture& log) {
        std::string out;
        for (const auto& e : log.Take()) {
            // The line break keeps a searched text from matching across the end of one message and
            // the start of the next.
            out += e.message + "\n";
        }
        return out;
    }
    // Until the banner's closing clip has ended.
    static void WaitBannerClosed() {
        // At most 20 frames, so a clip that does not end fails the assertion below and does not
        // hang the test.
        for (int i = 0; i < 20 && IsOpen(State::LOGIN_SUCC); ++i) {
            Frames(1);
        }
        ASSERT_FALSE(IsOpen(State::LOGIN_SUCC));
    }
};

TEST_F(AccountDialogTest, GuestLoginThenAutomaticLoginOnTheNextStart) {
    // Created before the first start so that it covers both starts; the checks at the end look
    // through all of it for state names and for tokens.
    LogCapture log;
    StartHost();
    GuestLoginThroughDialogs();
    ASSERT_TRUE(IsOpen(State::LOGIN_SUCC));
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].code, RillErrorCode::COMMON_SUCC);
    EXPECT_EQ(logins[0].info->accType, "device_id");
    // The visible name is built from the device id and not taken from the server, so it can be
    // worked out here independently.
    const std::string guestName = RillSDKAccountCore::GetGuestDispName(RillUtils::GetDeviceID());
    EXPECT_EQ(Label(P::LOGIN_SUCC, "BgPanel/Text/"), "玩家" + guestName + " 欢迎来到Saltmarch");
    const std::string firstToken = *logins[0].info->token;
    ASSERT_EQ(Core::Instance().SavedAccountList().size(), 1u);
    EXPECT_EQ(Core::Instance().SavedAccountList()[0]->dispName, guestName);
    EXPECT_EQ(RillUtils::GetData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME), "1");
    // The token must not stand in clear anywhere in the store, although the account is saved.
    EXPECT_EQ(StoreBytes().find(firstToken), std::string::npos);
    // The banner closes at the end of its clip, and with it every template is unloaded.
    WaitBannerClosed();
    EXPECT_FALSE(Center::Instance().Manager().IsPrimDialogLoaded(P::LOGIN));
    EXPECT_FALSE(Center::Instance().Manager().IsPrimDialogLoaded(P::LOGIN_SUCC));

    Restart();
    StartHost();
    // The mark is used up by the start itself, before any dialog shows. If the automatic login
    // then fails, the following start does not try it again.
    EXPECT_EQ(RillUtils::GetData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME), "0");
    Facade::Instance().ShowLogin();
    EXPECT_TRUE(IsOpen(State::LINKING));
    Settle();
    ASSERT_TRUE(IsOpen(State::LOGIN_SUCC));
    // The reports start afresh after the restart, so this single one belongs to the automatic
    // login.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].info->accType, "device_id");
    // The server hands out a fresh token, which replaces the saved one.
    EXPECT_NE(*logins[0].info->token, firstToken);
    EXPECT_EQ(Core::Instance().SavedAccountList()[0]->token, logins[0].info->token);
    // The new token went into the existing entry; a second entry for the same guest would make
    // this 2.
    EXPECT_EQ(Core::Instance().SavedAccountList().size(), 1u);
    WaitBannerClosed();
    // Only the first show logs in by itself.
    Facade::Instance().ShowLogin();
    EXPECT_TRUE(IsOpen(State::LOGIN_CHOOSE_USERNAME));
    EXPECT_EQ(Label(P::LOGIN, "Dialogs/ChooseAccountDialog/AccountButton/TextAccount/"), guestName);

    const std::string text = Joined(log);
    for (const char* state :
         {"LOGIN_CHOOSE_ACCOUNT_TYPE", "MSG_BOX", "LINKING", "LOGIN_SUCC", "LOGIN_AUTO_LOGIN"}) {
        EXPECT_NE(text.find(std::string("account dialog state: ") + state), std::string::npos) << state;
    }
    // The first token and its replacement have both been in use by now, and neither may appear in
    // any captured message.
    EXPECT_EQ(text.find(firstToken), std::string::npos);
    EXPECT_EQ(text.find(*logins[0].info->token), std::string::npos);
}

TEST_F(AccountDialogTest, FailedRepliesShowTheErrorBoxAndSaveNothing) {
    StartHost();
    Facade::Instance().ShowLogin();
    // Four different failures of the reply and one that never comes. The text is specific where
    // the server names a known code, and general for the other bad replies.
    const std::pair<const char*, const char*> cases[] = {
        {"garbage", "未知错误"}, {"status-500", "未知错误"},
        {"empty", "未知错误"},   {"reply-%7B%22error%22%3A%7B%22code%22%3A%221011%22%7D%7D", "账号密码错误"},
        {"stall", "连接超时"},
    };
    // The rounds build on one another: the account type dialog stays open beneath the error box,
    // so the next guest click needs no new ShowLogin.
    for (const auto& [fault, text] : cases) {
        SCOPED_TRACE(fault);
        server->Fault("accounts", fault);
        ASSERT_TRUE(ClickLogin("Dialogs/AccountDialog/BtnGuest/"));
        // The guest button first asks for confirmation, and the login request goes out after this
        // click.
        ASSERT_TRUE(ClickOk());
        if (std::string_view(fault) == "stall") {
            // Five seconds of game time, then the one-second wait before the report.
            Frames(20);
            EXPECT_TRUE(IsOpen(State::LINKING));
            Frames(8);
        } else {
            Settle();
        }
        EXPECT_FALSE(IsOpen(State::LINKING));
        ASSERT_TRUE(IsOpen(State::MSG_BOX));
        EXPECT_EQ(MessageText(), text);
        EXPECT_EQ(Label(P::MESSAGE, "Bg/MessageGroup/MessageTitleText"), "错误");
        EXPECT_TRUE(IsOpen(State::LOGIN_CHOOSE_ACCOUNT_TYPE));
        EXPECT_TRUE(logins.empty());
        EXPECT_TRUE(Core::Instance().SavedAccountList().empty());
        EXPECT_FALSE(Core::Instance().IsLogin);
        // Not equal to "1" and no stricter, because the mark may be absent or "0" when no login
        // has succeeded.
        EXPECT_NE(RillUtils::GetData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME), "1");
        // The box has to be closed before the next round, which opens one of its own.
        ASSERT_TRUE(ClickOk());
        EXPECT_FALSE(IsOpen(State::MSG_BOX));
    }
}

TEST_F(AccountDialogTest, ExpiredTokenEndsTheAutomaticLoginInTheAccountChoice) {
    StartHost();
    GuestLoginThroughDialogs();
    // Read now because the restart clears the recorded logins.
    const std::string openid = *logins[0].info->openID;
    WaitBannerClosed();
    Restart();
    // The server forgets the token after the restart and before the login is tried, so the client
    // still starts with the automatic login and learns of the expiry from the reply.
    server->Control("/__expire/" + openid);
    StartHost();
    Facade::Instance().ShowLogin();
    Settle();
    ASSERT_TRUE(IsOpen(State::MSG_BOX));
    EXPECT_EQ(MessageText(), "登录信息已过期，请重新登录");
    // The box lies over the account choice, so both states are open together and the user can pick
    // an account once it is closed.
    EXPECT_TRUE(IsOpen(State::LOGIN_CHOOSE_USERNAME));
    EXPECT_TRUE(logins.empty());
    // Still "0" after the failure, so the next start waits for the user.
    EXPECT_EQ(RillUtils::GetData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME), "0");
}

TEST_F(AccountDialogTest, BindingAGuestReplacesItsOwnSavedEntry) {
    StartHost();
    GuestLoginThroughDialogs();
    const std::string guestOpenId = *logins[0].info->openID;
    WaitBannerClosed();
    // Another account saved later stands before the guest.
    Core::Instance().AddAccountData(
        std::make_shared<AccountData>("13700000000", "other", "t-other", "phone_number"));
    // The guest is second on purpose: a bind that simply replaced the first entry would hit the
    // other account, and the checks at the end would show it.
    ASSERT_EQ(Core::Instance().SavedAccountList()[1]->openID, guestOpenId);

    Facade::Instance().ShowBindPhone();
    ASSERT_TRUE(IsOpen(State::BIND_INPUT_PHONE_NUM));
    // Ten digits are one short of a phone number, so the button refuses the click; with the
    // eleventh it accepts.
    Type(P::ACCOUNT_CENTER, "BgPanel/PhoneNumberPanel/InputUsername/", "1390000000");
    EXPECT_FALSE(ClickCenter("BgPanel/PhoneNumberPanel/FuncButton/"));
    Type(P::ACCOUNT_CENTER, "BgPanel/PhoneNumberPanel/InputUsername/", "13900000000");
    ASSERT_TRUE(ClickCenter("BgPanel/PhoneNumberPanel/FuncButton/"));
    ASSERT_TRUE(IsOpen(State::BIND_INPUT_SMS_CODE));
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/TextSmsCodeTitle/"), "绑定到 13900000000");

    const char* send = "BgPanel/SmsCodePanel/InputPasswordCode/SendSmsCodeButton/";
    ASSERT_TRUE(ClickCenter(send));
    Settle();
    // Sending a code locks the button and turns its label into a countdown that starts at 60, so a
    // second code cannot be asked for at once.
    EXPECT_FALSE(Control(P::ACCOUNT_CENTER, send).GetComponent<Engine::Button>()->Interactable());
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, std::string(send) + "Text"), "60");
    const nlohmann::json requests = server->Requests();
    EXPECT_EQ(requests.back()["body"], R"({"mobile":"13900000000","purpose":"bind"})");

    Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", server->SmsCode("13900000000"));
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/FuncButton/"));
    Settle();
    Settle();
    ASSERT_TRUE(IsOpen(State::SET_PWD_SUCC));
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/SuccessPanel/Text/"), "绑定到账号 13900000000 成功");
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/SuccessPanel/FuncButton/Text"), "回到Saltmarch");
    const auto& list = Core::Instance().SavedAccountList();
    // Two and not three: the guest's entry has become the phone account. It keeps its open id,
    // takes the number as its name and moves to the front.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->dispName, "13900000000");
    EXPECT_EQ(list[0]->openID, guestOpenId);
    EXPECT_EQ(list[1]->openID, "other");
    ASSERT_TRUE(ClickCenter("BgPanel/SuccessPanel/FuncButton/"));
    EXPECT_FALSE(IsOpen(State::SET_PWD_SUCC));
}

TEST_F(AccountDialogTest, ChannelAccountBindsAPhoneThroughTheChannelPanels) {
    StartHost();
    struct Case {
        const char* uid;
        const char* mobile;
    };
    // One record with a uid and one without, as the request must leave the member out when there
    // is none.
    for (const Case& c : {Case{"uid-7", "13500000007"}, Case{"", "13500000008"}}) {
        SCOPED_TRACE(c.mobile);
        const std::string openid = std::string("chl-") + c.mobile;
        // The server has to know the channel account first, since the bind presents its open id
        // and token.
        server->LearnChannelAccount("tallreed", openid, "t-chl");
        Facade::Instance().ShowBindPhoneForChannel("Tallreed", c.uid, "tallreed", openid, "t-chl");
        ASSERT_TRUE(IsOpen(State::BINDCHL_INPUT_PHONE_NUM));
        EXPECT_TRUE(Core::Instance().ThirdChannelMode);
        EXPECT_FALSE(Visible(P::ACCOUNT_CENTER, "BgPanel/"));
        Type(P::ACCOUNT_CENTER, "Dialogs/BindingDialog/InputUsername/", c.mobile);
        ASSERT_TRUE(ClickCenter("Dialogs/BindingDialog/LoginButton/"));
        ASSERT_TRUE(IsOpen(State::BINDCHL_INPUT_SMS_CODE));
        // Back returns to the channel panel, with the main panel hidden again.
        ASSERT_TRUE(ClickCenter("BgPanel/BtnBack/"));
        ASSERT_TRUE(IsOpen(State::BINDCHL_INPUT_PHONE_NUM));
        EXPECT_FALSE(Visible(P::ACCOUNT_CENTER, "BgPanel/"));
        // Nothing is typed again: the number entered before the step back is still in the field,
        // and the button accepts it.
        ASSERT_TRUE(ClickCenter("Dialogs/BindingDialog/LoginButton/"));
        ASSERT_TRUE(IsOpen(State::BINDCHL_INPUT_SMS_CODE));

        ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/InputPasswordCode/SendSmsCodeButton/"));
        Settle();
        const std::string code = server->SmsCode(c.mobile);
        Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", code);
        ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/FuncButton/"));
        Settle();
        Settle();
        // If the bind failed, the text of the error box is added to the test output.
        ASSERT_TRUE(IsOpen(State::SET_PWD_SUCC)) << MessageText();
        // The channel record's type, open id, token and, when it has one, uid; nothing is saved locally.
        const std::string uid = *c.uid ? std::string(R"(,"uid":")") + c.uid + "\"" : "";
        // The bind is the last request, so no login with a token follows it, unlike the bind of a
        // guest. With "uid-7" the body ends in the token and then the uid; with an empty uid it
        // ends after the token.
        EXPECT_EQ(server->Requests().back()["body"], R"({"acctype":"tallreed","openid":")" + openid +
                                                         R"(","mobile":")" + c.mobile + R"(","smscode":")" +
                                                         code + R"(","token":"t-chl")" + uid + "}");
        EXPECT_TRUE(Core::Instance().SavedAccountList().empty());
        ASSERT_TRUE(ClickCenter("BgPanel/SuccessPanel/FuncButton/"));
        EXPECT_FALSE(IsOpen(State::SET_PWD_SUCC));
    }
    // The number is bound now: a second channel bind of it is refused by the server.
    server->LearnChannelAccount("tallreed", "chl-other", "t-other");
    Facade::Instance().ShowBindPhoneForChannel("Tallreed", "uid-8", "tallreed", "chl-other", "t-other");
    // The number from the first round, now tied to another channel account.
    Type(P::ACCOUNT_CENTER, "Dialogs/BindingDialog/InputUsername/", "13500000007");
    ASSERT_TRUE(ClickCenter("Dialogs/BindingDialog/LoginButton/"));
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/InputPasswordCode/SendSmsCodeButton/"));
    Settle();
    Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", server->SmsCode("13500000007"));
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/FuncButton/"));
    Settle();
    ASSERT_TRUE(IsOpen(State::MSG_BOX));
    ASSERT_TRUE(ClickOk());
    // Confirming the error returns to the code panel and does not end the binding, so the user can
    // correct the entry.
    EXPECT_TRUE(IsOpen(State::BINDCHL_INPUT_SMS_CODE));
    // The close button of the channel panel closes the centre.
    ASSERT_TRUE(ClickCenter("BgPanel/BtnBack/"));
    // The main panel offers Back and the channel panel Close, so leaving from the code step takes
    // both clicks.
    ASSERT_TRUE(ClickCenter("Dialogs/BaseDialog/BtnClose"));
    EXPECT_FALSE(IsOpen(State::BINDCHL_INPUT_PHONE_NUM));
    EXPECT_FALSE(IsOpen(State::BINDCHL_INPUT_SMS_CODE));
}

TEST_F(AccountDialogTest, PhoneLoginBySmsThenSettingAPassword) {
    StartHost();
    Facade::Instance().ShowLogin();
    ASSERT_TRUE(ClickLogin("Dialogs/AccountDialog/BtnMobile/"));
    ASSERT_TRUE(IsOpen(State::LOGIN_INPUT_PHONE_NUM));
    Type(P::LOGIN, "Dialogs/LoginDialog/InputUsername/", "13600000000");
    ASSERT_TRUE(ClickLogin("Dialogs/LoginDialog/LoginButton/"));
    ASSERT_TRUE(IsOpen(State::LOGIN_INPUT_SMS_CODE));
    EXPECT_EQ(Label(P::LOGIN, "Dialogs/PasswordDialog/TextDes/"), "手机号：13600000000");
    // The SMS way and the password way share one dialog; the group that is not in use must be
    // hidden.
    EXPECT_FALSE(Visible(P::LOGIN, "Dialogs/PasswordDialog/PasswordGroup/"));
    // No code has been entered yet, so the login button refuses the click.
    EXPECT_FALSE(ClickLogin("Dialogs/PasswordDialog/LoginButton/"));
    ASSERT_TRUE(ClickLogin("Dialogs/PasswordDialog/SmsCodeGroup/SendSmsCodeButton/"));
    Settle();
    Type(P::LOGIN, "Dialogs/PasswordDialog/SmsCodeGroup/InputSmsCode/", server->SmsCode("13600000000"));
    ASSERT_TRUE(ClickLogin("Dialogs/PasswordDialog/LoginButton/"));
    Settle();
    ASSERT_TRUE(IsOpen(State::LOGIN_SUCC));
    EXPECT_EQ(Label(P::LOGIN_SUCC, "BgPanel/Text/"), "玩家13600000000 欢迎来到Saltmarch");
    WaitBannerClosed();

    Facade::Instance().ShowPersonCenter();
    ASSERT_TRUE(IsOpen(State::ACCOUNT_CENTER_INFO));
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/AccountInfoPanel/FuncButton/Text"), "设置密码");
    ASSERT_TRUE(ClickCenter("BgPanel/AccountInfoPanel/FuncButton/"));
    ASSERT_TRUE(IsOpen(State::SET_PWD_INPUT_SMS_CODE));
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/TextSmsCodeTitle/"), "修改 13600000000 的密码");
    // The login used its code up: a new one is sent, and a wrong one is refused by the server.
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/InputPasswordCode/SendSmsCodeButton/"));
    Settle();
    // Four letters satisfy the input rule for codes, so the button accepts the click and the
    // refusal has to come from the server.
    Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", "zzzz");
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/FuncButton/"));
    Settle();
    ASSERT_TRUE(IsOpen(State::MSG_BOX));
    EXPECT_EQ(MessageText(), "验证码不匹配");
    ASSERT_TRUE(ClickOk());
    EXPECT_TRUE(IsOpen(State::SET_PWD_INPUT_SMS_CODE));
    // The wrong attempt did not spend the code sent before it, so it is used now without asking
    // for another.
    const std::string code = server->SmsCode("13600000000");
    Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", code);
    ASSERT_TRUE(ClickCenter("BgPanel/SmsCodePanel/FuncButton/"));
    Settle();
    ASSERT_TRUE(IsOpen(State::SET_PWD_INPUT_PWD));
    // The code kept for the password request is the one confirmed, not what the field holds later.
    Type(P::ACCOUNT_CENTER, "BgPanel/SmsCodePanel/InputPasswordCode/", "9999");

    const char* field = "BgPanel/PasswordPanel/InputPasswordCode/";
    // Text, the word shown and the number of bars lit: one kind of character gives 1, letters with
    // digits 2, and adding a capital 3.
    const struct {
        const char* text;
        const char* word;
        int bars;
    } strengths[] = {{"abc", "低", 1}, {"abc123", "中", 2}, {"abC123", "高", 3}};
    for (const auto& s : strengths) {
        Type(P::ACCOUNT_CENTER, field, s.text);
        EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/PasswordPanel/TextLv/"), s.word) << s.text;
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(
                Visible(P::ACCOUNT_CENTER, "BgPanel/PasswordPanel/TextLv/ImgLv" + std::to_string(k) + "/"),
                k <= s.bars)
                << s.text << k;
        }
    }
    // An empty field has no strength at all, so the word disappears with its bars and the button
    // is blocked.
    Type(P::ACCOUNT_CENTER, field, "");
    EXPECT_FALSE(Visible(P::ACCOUNT_CENTER, "BgPanel/PasswordPanel/TextLv/"));
    EXPECT_FALSE(ClickCenter("BgPanel/PasswordPanel/FuncButton/"));
    Type(P::ACCOUNT_CENTER, field, "abC123");
    ASSERT_TRUE(ClickCenter("BgPanel/PasswordPanel/FuncButton/"));
    Settle();
    ASSERT_TRUE(IsOpen(State::SET_PWD_SUCC));
    EXPECT_EQ(Label(P::ACCOUNT_CENTER, "BgPanel/SuccessPanel/Text/"), "修改 13600000000 的密码成功");
    // Shows that the confirmed code was sent and not the "9999" typed into the field afterwards.
    EXPECT_NE(server->Requests().back()["body"].get<std::string>().find("\"smscode\":\"" + code + "\""),
              std::string::npos);
}

TEST_F(AccountDialogTest, SwitchAccountAndTheCloseButton) {
    StartHost();
    GuestLoginThroughDialogs();
    WaitBannerClosed();
    // Drops the report of the guest login, so that the checks below see just what the switch and
    // the later dialog produce.
    logins.clear();
    Facade::Instance().ShowSwitchAccount();
    ASSERT_TRUE(IsOpen(State::MSG_BOX));
    EXPECT_EQ(MessageText(), "确定登出吗？");
    ASSERT_TRUE(ClickOk());
    // One report for one confirmed logout; comparing the whole list also catches a second one.
    EXPECT_EQ(logouts, std::vector<RillErrorCode>{RillErrorCode::COMMON_SUCC});
    EXPECT_FALSE(Core::Instance().IsLogin);
    ASSERT_TRUE(IsOpen(State::LOGIN_CHOOSE_USERNAME));
    // Opened by a switch, the dialog closes without a cancel report; opened by ShowLogin, with one.
    ASSERT_TRUE(ClickLogin("Dialogs/BaseDialog/BtnClose/"));
    EXPECT_FALSE(Visible(P::LOGIN, ""));
    EXPECT_TRUE(logins.empty());
    Facade::Instance().ShowLogin();
    ASSERT_TRUE(ClickLogin("Dialogs/BaseDialog/BtnClose/"));
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].code, RillErrorCode::ERROR_COMMON_CANCEL);
}

TEST_F(AccountDialogTest, SavedAccountEntriesSelectAndDelete) {
    StartHost();
    // Added in the order 3, 2, 1, and the newest comes first, so entry 1 shows ...01 and entry 3
    // shows ...03.
    for (const char* n : {"13500000003", "13500000002", "13500000001"}) {
        Core::Instance().AddAccountData(
            std::make_shared<AccountData>(n, std::string("o") + n, "t", "phone_number"));
    }
    Facade::Instance().ShowSwitchAccount();
    const std::string pre = "Dialogs/ChooseAccountDialog/AccountButton/";
    EXPECT_EQ(Label(P::LOGIN, pre + "TextAccount/"), "13500000001");
    // The list is folded until the account button is clicked, and choosing an entry folds it
    // again.
    EXPECT_FALSE(Visible(P::LOGIN, pre + "AccountScrollLoopVertical/"));
    ASSERT_TRUE(ClickLogin(pre));
    const std::string entries = pre + "AccountScrollLoopVertical/Content/AccountButton";
    // Entries are numbered from 1, and those beyond the number of saved accounts are hidden: three
    // accounts show 3 and hide 4.
    EXPECT_TRUE(Visible(P::LOGIN, entries + "3/"));
    EXPECT_FALSE(Visible(P::LOGIN, entries + "4/"));
    EXPECT_EQ(Label(P::LOGIN, entries + "3/TextAccount/"), "13500000003");
    ASSERT_TRUE(ClickLogin(entries + "3/"));
    EXPECT_EQ(Label(P::LOGIN, pre + "TextAccount/"), "13500000003");
    // The choice also changes the saved order: ...03 moves to the front, followed by ...01 and
    // ...02.
    EXPECT_EQ(Core::Instance().SavedAccountList()[0]->dispName, "13500000003");
    EXPECT_FALSE(Visible(P::LOGIN, pre + "AccountScrollLoopVertical/"));
    ASSERT_TRUE(ClickLogin(pre));
    // Removes ...01, now second. The chosen account stays on the button, and the entries close up
    // so that number 3 is hidden.
    ASSERT_TRUE(ClickLogin(entries + "2/BtnClose/"));
    ASSERT_EQ(Core::Instance().SavedAccountList().size(), 2u);
    EXPECT_FALSE(Visible(P::LOGIN, entries + "3/"));
    EXPECT_EQ(Label(P::LOGIN, pre + "TextAccount/"), "13500000003");
    // The list stays unfolded after a delete, so the next can follow at once. Entry 2 is ...02 by
    // now, and entry 1 the chosen ...03.
    ASSERT_TRUE(ClickLogin(entries + "2/BtnClose/"));
    ASSERT_TRUE(ClickLogin(entries + "1/BtnClose/"));
    // The last one gone, the dialog moves on to the account type, whose back button is hidden.
    EXPECT_TRUE(IsOpen(State::LOGIN_CHOOSE_ACCOUNT_TYPE));
    EXPECT_FALSE(Visible(P::LOGIN, "Dialogs/AccountDialog/BtnBack/"));
    EXPECT_TRUE(Visible(P::LOGIN, "Dialogs/AccountDialog/BtnGuest/"));
}

TEST_F(AccountDialogTest, StatesShareLayersAndUnloadWhenAllClose) {
    StartHost();
    Center& center = Center::Instance();
    center.ShowDialogState(State::LOGIN_INPUT_PHONE_NUM);
    // A message box has a layer of its own and leaves the login dialog beneath it open.
    center.ShowMessage("提示", "x", nullptr, nullptr);
    EXPECT_TRUE(IsOpen(State::LOGIN_INPUT_PHONE_NUM));
    EXPECT_TRUE(Visible(P::LOGIN, "Dialogs/LoginDialog/"));
    // The account centre and the login share a layer, so showing one closes the other along with
    // its state.
    center.ShowDialogState(State::ACCOUNT_CENTER_INFO);
    EXPECT_FALSE(IsOpen(State::LOGIN_INPUT_PHONE_NUM));
    EXPECT_FALSE(Visible(P::LOGIN, ""));
    // This state is not open, so closing it must not hide the account centre, whose template it
    // would use.
    center.CloseDialogState(State::SET_PWD_INPUT_PWD);
    EXPECT_TRUE(Visible(P::ACCOUNT_CENTER, ""));
    center.SetProgressBarState(true);
    center.SetProgressBarState(true);
    // The progress display is a switch and not a counter: one false ends it after two trues.
    center.SetProgressBarState(false);
    EXPECT_FALSE(IsOpen(State::LINKING));
    // Neither value stands for a dialog; showing them must do no harm before everything is closed.
    center.ShowDialogState(State::NONE);
    center.ShowDialogState(State::DEFAULT);
    center.CloseAllDialog();
    EXPECT_TRUE(center.Manager().OpenStates().empty());
    for (PrimDialogType d : RillSDKDefine::GetAllDialogType()) {
        // Closing the last state unloads the templates as well as hiding them.
        EXPECT_FALSE(center.Manager().IsPrimDialogLoaded(d));
    }
    Engine::GameObject* root = Facade::Instance().DialogRoot();
    // The root itself remains, with nothing left beneath it, ready to hold the dialogs of the next
    // show.
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
    center.ShowDialogState(State::LOGIN_CHOOSE_ACCOUNT_TYPE);
    // An unloaded template is loaded again on demand, so CloseAllDialog does not end the use of
    // the centre.
    EXPECT_TRUE(center.Manager().IsPrimDialogLoaded(P::LOGIN));
}

} // namespace
