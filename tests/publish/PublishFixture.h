/*
 * Gives each test its own empty folder under the system's temporary directory and helpers to run a
 * build tool, write its input and read its output. The folder is made before the test body and
 * removed with its contents afterwards. The helpers other than the folder setup are static and
 * take full paths, so a test joins them to the root itself.
 */
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A temporary folder and the content tools of the build.
class PublishFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running in parallel, and the counter separates
        // tests within one program.
        root = std::filesystem::temp_directory_path() /
               ("saltmarch-publish-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be reused, so a folder left by an earlier run is emptied first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs tools/<tool> with the arguments; returns its exit code. Its error output is dropped.
    static int RunTool(const std::string& tool, const std::vector<std::string>& args) {
        const std::string path = std::string(SALTMARCH_BINARY_DIR) + "/tools/" + tool;
        // The array borrows the characters of path and args, which must stay unchanged until the
        // spawn returns.
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A tool ended by a signal gives -1, the same result as one that could not be spawned.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

    // The fields of a patch list, empty fields dropped.
    static std::vector<std::string> Fields(const std::string& list) {
        std::vector<std::string> fields;
        std::string field;
        // The added separator flushes the last field: "a||b" becomes "a||b|" and gives "a" and
        // "b".
        for (const char c : list + "|") {
            if (c != '|') {
                field += c;
            } else if (!field.empty()) {
                fields.push_back(std::move(field));
                field.clear();
            }
        }
        return fields;
    }

    std::filesystem::path root;
    static inline int counter = 0;
};
