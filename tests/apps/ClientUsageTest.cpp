#include "apps/saltmarch/ClientOptions.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Readme() {
    std::ifstream in(std::string(SALTMARCH_TEST_DIR) + "/../README.md", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The synopsis of --help: its lines up to the first option description.
std::string Synopsis(const std::string& usage) {
    std::istringstream lines(usage);
    std::string line;
    std::string synopsis;
    while (std::getline(lines, line) && !line.starts_with("  --")) {
        synopsis += line + "\n";
    }
    return synopsis;
}

} // namespace

// The README's usage block is the synopsis the client prints, and the README describes every option the
// client has: an option added to one must be added to the other.
TEST(ClientUsageTest, TheReadmeShowsTheSynopsisOfHelpAndDescribesEveryOption) {
    const std::string readme = Readme();
    const std::string usage = Saltmarch::ClientOptions::Usage();
    const std::size_t section = readme.find("## The client");
    ASSERT_NE(section, std::string::npos);
    const std::size_t open = readme.find("```\n", section);
    const std::size_t close = readme.find("```\n", open + 4);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(readme.substr(open + 4, close - open - 4), Synopsis(usage))
        << "update the usage block of README.md to the synopsis saltmarch --help prints";

    const std::regex option("  (--[a-z-]+)");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator();
         ++it) {
        options.insert((*it)[1]);
    }
    EXPECT_GT(options.size(), 5u);
    const std::string described = readme.substr(close, readme.find("\n## ", close) - close);
    for (const std::string& name : options) {
        EXPECT_NE(described.find("- `" + name), std::string::npos)
            << "README.md's list of client options does not describe " << name;
    }
}
