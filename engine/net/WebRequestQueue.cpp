/*
 * Throws for a limit below 1, so no queue exists that admits no transfer.
 */
#include "engine/net/WebRequestQueue.h"

#include <stdexcept>

namespace Engine {

WebRequestQueue::WebRequestQueue(int limit) : limit(limit) {
    if (limit < 1) {
        throw std::invalid_argument("a web request queue needs a limit of at least 1");
    }
}

} // namespace Engine
