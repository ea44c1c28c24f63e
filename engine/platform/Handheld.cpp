/*
 * Logs each full-screen movie request and appends it to the played list, then returns without
 * waiting.
 */
#include "engine/platform/Handheld.h"

#include "engine/core/Log.h"

namespace Engine {

void Handheld::PlayFullScreenMovie(std::string_view path, Color background, FullScreenMovieControlMode mode) {
    Log::Info("full-screen video: " + std::string(path));
    played.push_back({std::string(path), background, mode});
}

} // namespace Engine
