/*
 * Checks how a queue with a fixed number of slots holds requests back, starts them as others end,
 * and runs the work attached to them. One helper ties a request to a shared queue and sends it.
 * The tests then pump frames or wait for transfers, and the two are kept apart because a transfer
 * can end before a frame reports the request as done. What the work saw comes back in a shared
 * record, and the server's hit counts tell which requests reached it.
 */
#include "engine/net/WebRequestQueue.h"

#include "support/NetFixture.h"

#include <chrono>
#include <stdexcept>
#include <thread>

using Engine::WebRequest;
using Engine::WebRequestQueue;

namespace {

// What a request's finished work saw; written on a worker thread, read once the request is done.
struct Seen {
    bool ran = false;
    std::thread::id thread;
    long status = -1;
    bool failed = false;
    std::size_t bytes = 0;
};

// Queue and work are set before Send. The lambda holds its own reference to the record, so a
// worker can still write to it after the test has let go of its pointer.
std::unique_ptr<WebRequest> Queued(const std::string& url, const std::shared_ptr<WebRequestQueue>& queue,
                                   std::shared_ptr<Seen> seen = nullptr) {
    auto r = WebRequest::Get(url);
    r->SetQueue(queue);
    if (seen) {
        r->SetFinishedWork([seen](long status, bool failed, std::vector<std::uint8_t>& body) {
            seen->ran = true;
            seen->thread = std::this_thread::get_id();
            seen->status = status;
            seen->failed = failed;
            seen->bytes = body.size();
        });
    }
    r->Send();
    return r;
}

// Frames until `r` is done, without waiting for every transfer (some stall on purpose).
void RunUntilDone(WebRequest& r) {
    // Gives up after 2000 turns of at least 5 ms, about ten seconds, without failing, so a caller
    // has to check IsDone itself.
    for (int i = 0; i < 2000 && !r.IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Engine::PlayerLoop::RunFrame();
    }
}

} // namespace

class WebRequestQueueTest : public NetFixture {
protected:
    // The server's count of requests for `name`, read past any stalled transfer.
    static int HitsPast(const std::string& name) {
        // This request is given no queue, so a full queue under test cannot hold it back.
        auto r = WebRequest::Get(Url("/hits/" + name));
        r->Send();
        RunUntilDone(*r);
        return std::stoi(r->Text());
    }
};

TEST_F(WebRequestQueueTest, WaitingRequestsStartAsSlotsFreeWithoutAFrameAndWorkRunsFirst) {
    auto queue = std::make_shared<WebRequestQueue>(2);
    std::vector<std::unique_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<Seen>> seen;
    for (int i = 0; i < 7; ++i) {
        seen.push_back(std::make_shared<Seen>());
        // Sizes run from 100 to 106, so a record filled by the wrong request would show a wrong
        // byte count.
        requests.push_back(Queued(Url("/bytes/" + std::to_string(100 + i)), queue, seen.back()));
    }
    // No frame runs: only the worker can have started the five that waited.
    ASSERT_TRUE(WebRequest::WaitForTransfers(10000));
    for (const auto& r : requests) {
        EXPECT_FALSE(r->IsDone());
    }
    Engine::PlayerLoop::RunFrame();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(requests[i]->IsDone()) << i;
        EXPECT_EQ(requests[i]->ResponseCode(), 200);
        ASSERT_TRUE(seen[i]->ran);
        EXPECT_NE(seen[i]->thread, std::this_thread::get_id());
        EXPECT_EQ(seen[i]->bytes, 100u + i);
    }
}

TEST_F(WebRequestQueueTest, TheLimitHoldsTheRestBackUntilARunningOneIsAborted) {
    auto queue = std::make_shared<WebRequestQueue>(1);
    auto stalled = Queued(Url("/stall/queue-hold"), queue);
    auto held = Queued(Url("/flaky/queue-held/0"), queue);
    // Polls until the stalling request has reached the server, so the single slot is known to be
    // taken before the held request is judged.
    for (int i = 0; i < 400 && HitsPast("queue-hold") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(HitsPast("queue-hold"), 1);
    // The stalled transfer makes this wait time out, and the 200 ms also give a wrongly started
    // second request time to be counted.
    EXPECT_FALSE(WebRequest::WaitForTransfers(200));
    EXPECT_EQ(HitsPast("queue-held"), 0);
    stalled->Dispose();
    RunUntilDone(*held);
    ASSERT_TRUE(held->IsDone());
    EXPECT_EQ(held->Text(), "ok 1");
}

TEST_F(WebRequestQueueTest, WorkSeesFailuresAndAThrowFailsTheRequest) {
    auto queue = std::make_shared<WebRequestQueue>(4);
    auto seen = std::make_shared<Seen>();
    auto missing = Queued(Url("/status/404"), queue, seen);
    auto throwing = WebRequest::Get(Url("/bytes/10"));
    throwing->SetQueue(queue);
    throwing->SetFinishedWork(
        [](long, bool, std::vector<std::uint8_t>&) { throw std::runtime_error("bad bytes"); });
    throwing->Send();
    RunSettled([&] { return missing->IsDone() && throwing->IsDone(); });
    EXPECT_EQ(seen->status, 404);
    EXPECT_TRUE(seen->failed);
    EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
    // The throw leaves the response code at 200, as the transfer itself succeeded; the exception's
    // message becomes the request's error.
    EXPECT_EQ(throwing->ResponseCode(), 200);
    EXPECT_EQ(throwing->Error(), "bad bytes");
    EXPECT_THROW(WebRequestQueue(0), std::invalid_argument);
}
