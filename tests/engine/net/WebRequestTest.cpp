/*
 * Runs single requests against the fixture's test server and checks what the caller gets back:
 * completion, redirects, headers, file downloads, aborts, size bounds and piecewise delivery. A
 * request is configured first, then sent, then settled by running frames until it reports done;
 * its results are read after that. Failures of a transfer show up in the request's error text,
 * while misuse such as a malformed header or a second Send throws at the call. Form encoding, URL
 * escaping and redaction are checked on their strings alone, without sending anything.
 */
#include "engine/net/WebForm.h"
#include "support/NetFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using Engine::WebRequest;

class WebRequestTest : public NetFixture {
protected:
    static void Settle(WebRequest& r) {
        RunSettled([&] { return r.IsDone(); });
    }
    // Binary mode keeps the byte count equal to the size on disk. A file that cannot be opened
    // reads as an empty string.
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(WebRequestTest, CompletesInTheFrameAfterTheTransferEnds) {
    auto r = WebRequest::Get(Url("/bytes/1000"));
    r->Send();
    WebRequest::WaitForTransfers(10000);
    EXPECT_FALSE(r->IsDone()) << "results arrive on the main thread with the next frame";
    Engine::PlayerLoop::RunFrame();
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Error(), std::nullopt);
    ASSERT_EQ(r->DownloadedData().size(), 1000u);
    // Byte i of the served body is i % 256, so byte 257 holds 1.
    EXPECT_EQ(r->DownloadedData()[257], 1);
    EXPECT_EQ(r->DownloadedBytes(), 1000u);
    EXPECT_EQ(r->DownloadProgress(), 1.0f);
    EXPECT_EQ(r->GetResponseHeader("content-type"), "application/octet-stream");
    EXPECT_THROW(r->Send(), std::logic_error);
}

TEST_F(WebRequestTest, RedirectLimit) {
    struct Case {
        int redirects;
        std::optional<int> limit;
        bool lands;
    };
    // Without a limit set, two redirects still land. A limit equal to the number of redirects
    // passes, as with 1 and 1, and one below it fails; a limit of 0 refuses the first redirect.
    const Case cases[] = {{2, std::nullopt, true}, {1, 1, true}, {2, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        auto r = WebRequest::Get(Url("/redirect/" + std::to_string(c.redirects)));
        if (c.limit) {
            r->SetRedirectLimit(*c.limit);
        }
        r->Send();
        Settle(*r);
        EXPECT_EQ(r->Text() == "landed", c.lands)
            << c.redirects << " redirects, limit " << c.limit.value_or(-1);
    }
}

TEST_F(WebRequestTest, HttpContinueSwitch) {
    std::string big(2 * 1024 * 1024, 'x');
    for (bool use : {true, false}) {
        WebRequest r("POST", Url("/echo"));
        r.SetUploadData(big);
        r.SetDownloadToMemory();
        r.SetUseHttpContinue(use);
        r.Send();
        Settle(r);
        std::string text = r.Text();
        // The echo is the request's head, a blank line and the body, so the expected size below
        // adds 4 for the two line ends between them.
        std::string head = text.substr(0, text.find("\r\n\r\n"));
        EXPECT_EQ(head.find("Expect: 100-continue") != std::string::npos, use) << head;
        EXPECT_EQ(text.size(), head.size() + 4 + big.size());
    }
}

TEST_F(WebRequestTest, DownloadToFileReplacesOnlyOnSuccess) {
    auto dir = root / "downloads";
    std::filesystem::create_directories(dir);
    auto file = dir / "a.bin";
    {
        WebRequest r("GET", Url("/bytes/300"));
        r.SetDownloadToFile(file);
        r.Send();
        Settle(r);
        EXPECT_EQ(r.Error(), std::nullopt);
        EXPECT_EQ(ReadFile(file).size(), 300u);
    }
    {
        // The target still holds the 300 bytes of the previous block, which is how a partial
        // overwrite would be noticed.
        WebRequest r("GET", Url("/truncated"));
        r.SetDownloadToFile(file);
        r.Send();
        Settle(r);
        EXPECT_TRUE(r.Error().has_value());
        EXPECT_EQ(ReadFile(file).size(), 300u) << "a broken download leaves the old file";
    }
    {
        WebRequest r("GET", Url("/bytes/10"));
        // The folder "missing" is never created, so the target cannot be written and the request
        // has to report an error.
        r.SetDownloadToFile(dir / "missing" / "b.bin");
        r.Send();
        Settle(r);
        EXPECT_TRUE(r.Error().has_value());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST_F(WebRequestTest, AbortAndDisposeStopAStalledTransfer) {
    auto r = WebRequest::Get(Url("/stall/w1"));
    r->Send();
    Frames(3);
    EXPECT_FALSE(r->IsDone());
    r->Abort();
    // Abort takes effect at once: the request is done without another frame.
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "Request aborted");
    r->Dispose();
    // Dropping an unfinished request aborts it too; the worker is then idle again.
    auto dropped = WebRequest::Get(Url("/stall/w2"));
    dropped->Send();
    dropped.reset();
    EXPECT_TRUE(WebRequest::WaitForTransfers(10000));
}

TEST_F(WebRequestTest, OnlyWebSchemesAndSafeHeaders) {
    // A scheme outside the web is refused through the request's error, not by a throw, and no file
    // content comes back.
    auto r = WebRequest::Get("file:///etc/hostname");
    r->Send();
    Settle(*r);
    EXPECT_TRUE(r->Error().has_value());
    EXPECT_TRUE(r->DownloadedData().empty());

    WebRequest h("GET", Url("/echo"));
    // The line break would end this header and begin a second one. The next name is refused for
    // its space, which header names may not contain.
    EXPECT_THROW(h.SetRequestHeader("X-A", "1\r\nX-Injected: 1"), std::invalid_argument);
    EXPECT_THROW(h.SetRequestHeader("X A", "1"), std::invalid_argument);
    h.SetRequestHeader("x-a", "1");
    // Header names match without regard to case, so this replaces the first value and any spelling
    // finds "2".
    h.SetRequestHeader("X-A", "2");
    EXPECT_EQ(h.GetRequestHeader("X-a"), "2");
}

TEST_F(WebRequestTest, ReplyTextReplacesInvalidUtf8) {
    auto r = WebRequest::Get(Url("/bytes/256"));
    r->Send();
    Settle(*r);
    std::string text = r->Text();
    // Bytes 0 to 127 are ASCII and stay one byte each. Bytes 128 to 255 in rising order never form
    // a valid sequence, so each becomes the three-byte replacement character: 128 + 384 = 512.
    ASSERT_EQ(text.size(), 128u + 128u * 3u);
    EXPECT_EQ(text.substr(65, 2), "AB");
    EXPECT_EQ(text.substr(128, 3), "\xEF\xBF\xBD");
}

TEST_F(WebRequestTest, MultipartBodyNamesItsBoundary) {
    Engine::WebForm form;
    form.AddField("a", "x");
    // The data starts with a zero byte and ends in a line break, so cutting at the zero or
    // trimming the end would show in the body.
    const std::uint8_t bytes[] = {0, 1, 2, '\r', '\n'};
    form.AddBinaryData("file", bytes, "p\"q.bin");
    auto one = form.Encode();
    auto two = form.Encode();
    ASSERT_TRUE(one.contentType.starts_with("multipart/form-data; boundary=\""));
    // The prefix checked above is 31 characters long with its opening quote; taking 32 off the
    // length also drops the closing quote.
    std::string boundary = one.contentType.substr(31, one.contentType.size() - 32);
    EXPECT_NE(one.contentType, two.contentType) << "a fresh boundary each time";
    // The quote in the file name is written as %22 so that it cannot end the quoted value. The
    // binary part is built with an explicit length of 5, because its leading zero would otherwise
    // make the string empty.
    std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--" +
                           boundary +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"p%22q.bin\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" +
                           std::string("\0\1\2\r\n", 5) + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(std::string(one.body.begin(), one.body.end()), expected);
}

TEST(WebRequestText, EscapingAndRedaction) {
    // Space becomes a plus, and other escaped bytes become upper-case hex pairs; the accented
    // letter gives two pairs, one for each of its UTF-8 bytes. The tilde is escaped although the
    // dot, dash, underscore and star are not.
    const std::pair<const char*, const char*> escapes[] = {
        {"a b", "a+b"},       {"é", "%C3%A9"}, {"a&b=c", "a%26b%3Dc"},
        {"*-._~", "*-._%7E"}, {"", ""},        {"/?#", "%2F%3F%23"}};
    for (const auto& [in, out] : escapes) {
        EXPECT_EQ(WebRequest::EscapeURL(in), out) << in;
    }
    // User info, query and fragment are dropped while the port stays. An @ inside the path is not
    // user info, so that URL is unchanged.
    const std::pair<const char*, const char*> redactions[] = {
        {"http://u:p@h:1/p?q=1#f", "http://h:1/p"},
        {"https://h/a/b?token=x", "https://h/a/b"},
        {"http://h/p#frag", "http://h/p"},
        {"http://h/p@x", "http://h/p@x"},
    };
    for (const auto& [in, out] : redactions) {
        EXPECT_EQ(WebRequest::RedactedUrl(in), out) << in;
    }
}

TEST_F(WebRequestTest, ABodyPastItsBoundFailsTheRequestAndLeavesNoFile) {
    const auto file = root / "bounded.bin";
    struct Case {
        std::uint64_t bound;
        bool toFile;
        bool fails;
    };
    // The body is 5000 bytes, so a bound of 1000 fails in memory and in a file alike, while a
    // bound of exactly 5000 passes: the bound itself is allowed.
    for (const Case& c : {Case{1000, false, true}, Case{1000, true, true}, Case{5000, true, false}}) {
        auto r = WebRequest::Get(Url("/bytes/5000"));
        EXPECT_EQ(r->MaxBodySize(), WebRequest::DefaultMemoryBodyLimit) << "reply buffers are bounded";
        if (c.toFile) {
            r->SetDownloadToFile(file);
        }
        r->SetMaxBodySize(c.bound);
        r->Send();
        Settle(*r);
        EXPECT_EQ(r->Error().has_value(), c.fails) << c.bound << " " << c.toFile;
        if (c.fails) {
            EXPECT_EQ(r->Error(), "Body larger than " + std::to_string(c.bound) + " bytes");
            EXPECT_TRUE(r->DownloadedData().empty());
        }
        EXPECT_EQ(std::filesystem::exists(file), c.toFile && !c.fails);
        // Removes the file so that the existence check of a later case cannot see an earlier
        // result.
        std::filesystem::remove(file);
    }
}

TEST_F(WebRequestTest, PieceWorkGetsTheBodyInOrderBeforeTheFinishedWork) {
    for (bool refuse : {false, true}) {
        auto r = WebRequest::Get(Url("/bytes/1000000"));
        auto seen = std::make_shared<std::vector<std::uint8_t>>();
        auto pieces = std::make_shared<int>(0);
        auto finishedAfter = std::make_shared<std::size_t>(0);
        r->SetPieceWork([=](std::span<const std::uint8_t> piece) {
            seen->insert(seen->end(), piece.begin(), piece.end());
            // With refusal on, the first piece gives 1 < 2 and is accepted, the second gives 2 < 2
            // and is refused. The bytes are stored before the answer, so the refused piece is
            // counted in the record too.
            return !refuse || ++*pieces < 2;
        });
        r->SetFinishedWork([=](long, bool, std::vector<std::uint8_t>&) { *finishedAfter = seen->size(); });
        r->Send();
        Settle(*r);
        EXPECT_EQ(*finishedAfter, seen->size()) << "the finished work runs after every piece";
        if (refuse) {
            EXPECT_EQ(r->Error(), "The body was refused");
            EXPECT_LT(seen->size(), 1000000u);
            continue;
        }
        EXPECT_EQ(r->Error(), std::nullopt);
        ASSERT_EQ(seen->size(), 1000000u);
        // Samples the body instead of comparing a million bytes. The step 4099 leaves 3 when
        // divided by 256, so the expected value changes from sample to sample and a lost or
        // swapped piece is likely to show.
        for (std::size_t i = 0; i < seen->size(); i += 4099) {
            ASSERT_EQ((*seen)[i], static_cast<std::uint8_t>(i % 256)) << i;
        }
        EXPECT_TRUE(r->DownloadedData().empty()) << "no reply buffer";
    }
}
