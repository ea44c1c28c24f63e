#pragma once

#include "apps/saltmarch/ClientOptions.h"

#include <string>

namespace Saltmarch {

// The client's main job: configures the engine, creates the first scene with the game root and runs the
// player loop until the application quits or the frame budget is spent.
class Client {
public:
    // Returns the process exit status; a failure to start is reported in `error`.
    static int Run(const ClientOptions& options, std::string& error);
};

} // namespace Saltmarch
