#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// Checks the paths of one patch list against the folder they are written under. The folder is resolved
// once; a path is checked by its text and by looking at what already stands on disk along it, each folder
// once, so that only links are resolved: a link that leads out of the folder refuses every path through it.
class PatchPathCheck {
public:
    explicit PatchPathCheck(const std::string& folder);

    // A safe relative path (no empty, "." or ".." segment, no backslash, colon or NUL) that stays strictly
    // inside the folder, links resolved.
    bool Accepts(std::string_view path);

private:
    // Whether the entry at `relative`, when it is a link, leads to somewhere inside the folder.
    bool Stays(const std::string& relative);

    std::filesystem::path given;
    std::filesystem::path resolved;
    // Folder prefixes checked so far and their outcome.
    std::map<std::string, bool, std::less<>> folders;
};
