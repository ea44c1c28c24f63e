/*
 * Turns a shader asset that refers to GLSL files into one that carries their text. Each program is
 * assembled in its keyword variants, written to the work folder and run through an external
 * validator; the first report of an error becomes an exception. Only when all the programs have
 * passed is the changed JSON written to the work folder, and its path returned in place of the
 * source. Assets with nothing to inline are returned as they came.
 */
#include "tools/pack/ShaderSources.h"

#include "engine/assets/ShaderPassList.h"
#include "engine/assets/ShaderSource.h"

#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Tools {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs glslangValidator on `program`; its report (empty when the program is valid).
std::string Validate(const fs::path& program) {
    const fs::path report = program.string() + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output is first pointed at the report file, then standard error
    // is made a copy of it, so both streams end up in the one report.
    posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string path = program.string();
    const char* argv[] = {"glslangValidator", path.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "glslangValidator", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number, not -1, so anything but zero means that no child was
    // started and there is nothing to wait for.
    if (spawned != 0) {
        throw std::runtime_error("cannot run glslangValidator (Debian package glslang-tools)");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    const std::string log = ReadText(report);
    // An empty result means a valid program to the caller, so a failure that printed nothing still
    // has to yield some text.
    return log.empty() ? "glslangValidator failed" : log;
}

// The first error of a glslang report as "line N: message".
std::string FirstError(const std::string& log) {
    static const std::regex error(R"(ERROR: [^:\n]*:(\d+): ([^\n]*))");
    std::smatch m;
    if (std::regex_search(log, m, error)) {
        std::string message = m[2].str();
        // If the message is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0,
        // which erases the whole string.
        message.erase(message.find_last_not_of(" \r") + 1);
        return "line " + m[1].str() + ": " + message;
    }
    return log.substr(0, log.find('\n'));
}

std::string Check(const fs::path& source, const std::string& relative, const std::string& stage,
                  const std::vector<std::string>& keywords, const std::string& assetPath,
                  const fs::path& work) {
    const std::string text = ReadText(source);
    // The list starts with one empty set of defines, the plain program. Keywords A and B therefore
    // give three checks: none, A, and B; the two are not tried together.
    std::vector<std::vector<std::string>> variants = {{}};
    for (const std::string& k : keywords) {
        variants.push_back({k});
    }
    fs::create_directories(work);
    for (const auto& defines : variants) {
        // The validator takes the shader stage from the file extension, so it must be "vert" or
        // "frag". Each variant overwrites the one before.
        const fs::path program = work / ("check." + stage);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the validator opens the file.
        std::ofstream(program, std::ios::binary | std::ios::trunc)
            << Engine::ShaderSource::Assemble(text, defines);
        const std::string log = Validate(program);
        if (!log.empty()) {
            throw std::runtime_error("assets/" + assetPath + ": " + relative + " " + FirstError(log) +
                                     (defines.empty() ? "" : " (with " + defines[0] + ")"));
        }
    }
    // The text goes back as read, without the assembled additions, because that is what the asset
    // stores.
    return text;
}

} // namespace

fs::path ShaderSources::Prepare(const fs::path& file, const std::string& assetPath, const std::string& type,
                                const fs::path& work) {
    if (type != "Shader") {
        return file;
    }
    nlohmann::json shader = nlohmann::json::parse(ReadText(file));
    if (!shader.is_object() || !shader.contains("passes")) {
        return file;
    }
    const auto keywords = shader.value("keywords", std::vector<std::string>());
    std::vector<Engine::ShaderPassList::Pass> passes;
    try {
        passes = Engine::ShaderPassList::Read(shader["passes"]);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("assets/" + assetPath + ": " + e.what());
    }
    bool changed = false;
    const fs::path checks = work / "shaders" / assetPath;
    for (size_t i = 0; i < passes.size(); ++i) {
        for (const auto& [relative, stage] :
             {std::pair{&passes[i].vertexFile, "vertex"}, std::pair{&passes[i].fragmentFile, "fragment"}}) {
            if (relative->empty()) {
                continue;
            }
            const fs::path source = file.parent_path() / *relative;
            const std::string text =
                Check(source, *relative, std::string(stage) == "vertex" ? "vert" : "frag", keywords,
                      assetPath, checks);
            // Relies on the pass list having the same order and length as the JSON array, so that
            // index i means the same pass in both.
            nlohmann::json& pass = shader["passes"][i];
            pass[std::string(stage) + "Source"] = text;
            pass.erase(stage);
            changed = true;
        }
    }
    if (!changed) {
        return file;
    }
    // The added suffix keeps this file apart from the folder of check programs, which has the
    // asset path itself as its name.
    const fs::path out = work / "shaders" / (assetPath + ".json");
    fs::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary | std::ios::trunc) << shader.dump();
    return out;
}

} // namespace Tools
