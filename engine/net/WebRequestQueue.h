#pragma once

#include <deque>
#include <memory>

namespace Engine {

struct WebTransfer;

// A cap on how many of the requests sent through it transfer at once. The web worker holds the others back
// in sending order and starts the next one as soon as a transfer ends, without waiting for a frame. At most
// `limit` more may have finished their transfer and wait for their finished work, so that received bodies
// stay bounded. Requests hold the queue, so it may be dropped before them.
class WebRequestQueue {
public:
    // Throws std::invalid_argument for a limit below 1.
    explicit WebRequestQueue(int limit);
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    int Limit() const { return limit; }

private:
    friend class WebRequestWorker;

    const int limit;
    // Worker thread only.
    int running = 0;
    int working = 0;
    std::deque<std::shared_ptr<WebTransfer>> waiting;
};

} // namespace Engine
