#include "apps/saltmarch/Client.h"
#include "apps/saltmarch/ClientOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The scripts print to standard output while the log goes to standard error: line buffering keeps the
    // two in the order they were written when both are piped.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto options = Saltmarch::ClientOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "saltmarch: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Saltmarch::ClientOptions::Usage().c_str(), stdout);
        return 0;
    }
    int status = Saltmarch::Client::Run(*options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "saltmarch: %s\n", error.c_str());
    }
    return status;
}
