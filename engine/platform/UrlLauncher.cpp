#include "engine/platform/UrlLauncher.h"

#include "engine/core/Log.h"

namespace Engine {

void UrlLauncher::Open(std::string_view url) {
    opened.emplace_back(url);
    // Without the query, which may carry account data.
    Log::Info("open url in the browser: " + std::string(url.substr(0, url.find('?'))));
}

} // namespace Engine
