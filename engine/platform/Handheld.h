#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/core/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class FullScreenMovieControlMode { Full, Minimal, CancelOnInput, Hidden };

// Device services of handheld players. Full-screen video is a stand-in: the call returns at once (the
// player shows nothing) and is recorded.
class Handheld {
public:
    struct Movie {
        std::string path;
        Color background;
        FullScreenMovieControlMode mode;
    };

    static void PlayFullScreenMovie(std::string_view path, Color background, FullScreenMovieControlMode mode);
    static const std::vector<Movie>& PlayedMovies() { return played; }
    // A short vibration; counted, since nothing here vibrates.
    static void Vibrate() { ++vibrations; }
    static int Vibrations() { return vibrations; }
    static void ResetForTests() {
        played.clear();
        vibrations = 0;
    }

private:
    static inline std::vector<Movie> played;
    static inline int vibrations = 0;
};

inline const bool handheldResetRegistered =
    ResetRegistry::Add("Engine::Handheld", [] { Handheld::ResetForTests(); });

} // namespace Engine
