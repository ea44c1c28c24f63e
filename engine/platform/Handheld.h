#pragma once

#include "engine/core/Color.h"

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
    static void ResetForTests() { played.clear(); }

private:
    static inline std::vector<Movie> played;
};

} // namespace Engine
