#include "apps/saltmarch/ClientOptions.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int status;
    std::string output;
};

// Runs the real client with its standard error folded into the output.
Result RunClient(const std::string& args) {
    std::string cmd = std::string(SALTMARCH_BINARY_DIR) + "/apps/saltmarch/saltmarch " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        r.output.append(buf.data(), n);
    }
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("saltmarch-client-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::filesystem::path data;
};

} // namespace

TEST_F(ClientTest, RunsTheDemoPackageForAFrameBudgetOnBothProfiles) {
    for (const char* platform : {"desktop", "android"}) {
        Result r = RunClient("--data " + data.string() + " --platform " + platform + " --frames 10");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("client stopped after 10 frames"), std::string::npos) << r.output;
        // On the wall clock the binding worker finishes within the run: the demo's scripts start from the
        // package's script bundles.
        Result live =
            RunClient("--data " + data.string() + " --platform " + platform + " --realtime --frames 120");
        EXPECT_EQ(live.status, 0) << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: game started"), std::string::npos)
            << platform << live.output;
    }
    EXPECT_TRUE(std::filesystem::is_directory(data / "com.saltmarch.client" / "bundles" / "linux"));
    EXPECT_TRUE(std::filesystem::is_directory(data / "files" / "bundles" / "android"));
}

TEST_F(ClientTest, BadArgumentsFailWithOneLine) {
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--frames -3", "saltmarch: --frames needs a whole number of at least 0, not '-3'\n"},
        {"--platform ios", "saltmarch: unknown platform 'ios' (expected desktop or android)\n"},
        {"--bogus", "saltmarch: unknown argument '--bogus'\n"},
        {"--package", "saltmarch: missing value for --package\n"},
        {"--package /no/such/package --frames 1", "saltmarch: package not found: /no/such/package\n"},
    };
    for (const auto& c : cases) {
        Result r = RunClient(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_EQ(r.output, c.message) << c.args;
    }
    Result help = RunClient("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, Saltmarch::ClientOptions::Usage());
}
