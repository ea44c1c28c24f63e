/*
 * Maps resource keys to files in the cache folder and reads, writes and deletes those files. Calls
 * that take a key go through CacheFilePath, which accepts plain names only, while calls that take
 * a path go through InTemporaryCache; ReadCache passes both. The settings are static and shared,
 * so a new base folder redirects every later key lookup.
 */
#include "foundation/WebResourcesHelper.h"

#include "engine/platform/Application.h"
#include "foundation/AtomicFile.h"
#include "foundation/PathGuard.h"
#include "sdk/HttpUtils.h"

#include <exception>
#include <system_error>

namespace BrixFramework {

namespace {

// Built from the current baseFolder on each call, so it follows setLocalCacheFolder at once.
std::filesystem::path CacheFolder() {
    return RillSDK::HttpUtils::GetImageFilePath(WebResourcesHelper::baseFolder, "");
}

std::optional<std::filesystem::path> InTemporaryCache(const std::filesystem::path& path) {
    return Quern::PathGuard::Confine(path,
                                     {std::filesystem::path(Engine::Application::TemporaryCachePath())});
}

} // namespace

bool WebResourcesHelper::setLocalCacheFolder(std::string_view folder) {
    if (!folder.empty() && !Quern::PathGuard::IsPlainName(folder)) {
        return false;
    }
    baseFolder = folder;
    std::error_code ec;
    // The error code is dropped: true means that the name was accepted, not that the folder
    // exists.
    std::filesystem::create_directories(CacheFolder(), ec);
    return true;
}

// Each value is judged on its own: (0, 2.5f, 1) changes the time-out and keeps the other two
// settings.
void WebResourcesHelper::setWebParams(int retryTimes, float timeOutLength, int maxLoaders) {
    if (retryTimes > 0) {
        retry = retryTimes;
    }
    if (timeOutLength > 0) {
        timeOut = timeOutLength;
    }
    if (maxLoaders > 1) {
        maxLoaderCount = maxLoaders;
    }
}

std::optional<std::filesystem::path> WebResourcesHelper::CacheFilePath(std::string_view resKey) {
    if (!Quern::PathGuard::IsPlainName(resKey)) {
        return std::nullopt;
    }
    return std::filesystem::path(RillSDK::HttpUtils::GetImageFilePath(baseFolder, resKey));
}

bool WebResourcesHelper::FileExistInCache(std::string_view resKey) {
    auto path = CacheFilePath(resKey);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

void WebResourcesHelper::DeleteCache(std::string_view resKey) {
    if (auto path = CacheFilePath(resKey)) {
        std::error_code ec;
        // Removing a missing file is not an error for std::filesystem, so deleting a key twice has
        // no further effect.
        std::filesystem::remove(*path, ec);
    }
}

void WebResourcesHelper::ClearCache() {
    std::error_code ec;
    // When the folder cannot be opened, the error-code constructor yields the end iterator and the
    // loop body does not run.
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), ec)) {
        // is_regular_file follows links, so the second test is needed to catch links to folders
        // and dangling links. remove deletes the link itself, not what it points to.
        if (entry.is_regular_file(ec) || entry.is_symlink(ec)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

bool WebResourcesHelper::SaveEncodedInFile(const std::filesystem::path& filePath,
                                           std::span<const std::uint8_t> encoded) {
    auto path = InTemporaryCache(filePath);
    // The parent folder has to exist already; nothing in this method creates it.
    if (!path || !std::filesystem::is_directory(path->parent_path())) {
        return false;
    }
    try {
        Quern::AtomicFile::Write(
            *path, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::vector<std::uint8_t>>
WebResourcesHelper::ReadLocalFile(const std::filesystem::path& filePath) {
    auto path = filePath.empty() ? std::nullopt : InTemporaryCache(filePath);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        return std::nullopt;
    }
    try {
        std::string bytes = Quern::AtomicFile::Read(*path);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> WebResourcesHelper::ReadCache(std::string_view resKey) {
    auto path = CacheFilePath(resKey);
    return path ? ReadLocalFile(*path) : std::nullopt;
}

// These values repeat the initialisers in the class and must be changed together with them. Files
// on disk stay.
void WebResourcesHelper::ResetForTests() {
    CacheValid = false;
    retry = 1;
    timeOut = 5.0f;
    baseFolder.clear();
    maxLoaderCount = 100;
}

} // namespace BrixFramework
