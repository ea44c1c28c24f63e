#pragma once

#include "startup/Game.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// A temporary folder and the content tools of the build.
class PublishFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("saltmarch-publish-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs tools/<tool> with the arguments; returns its exit code. Its error output is dropped.
    static int RunTool(const std::string& tool, const std::vector<std::string>& args) {
        return RunProcess(std::filesystem::path(SALTMARCH_BINARY_DIR) / "tools" / tool, args);
    }

    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteText(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The bundle folder of a desktop package.
    static std::filesystem::path BundleDir(const std::filesystem::path& package) {
        return package / "StreamingAssets" / "bundles" / "Linux";
    }

    std::filesystem::path root;
    static inline int counter = 0;
};
