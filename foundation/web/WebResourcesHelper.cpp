/*
 * Finds an image by key in the loader table, then in the cache file, then on the network. A loader
 * made for a download stays in the table to answer later requests, and its host callback writes
 * the finished image to disk when the caller asked for that. Keys must be plain names before they
 * become file names, and reads and writes of image bytes are confined to the temporary cache
 * folder. Settings, table and free list are static and unlocked; results arrive on the main
 * thread, so calls belong there too.
 */
#include "foundation/web/WebResourcesHelper.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/AtomicFile.h"
#include "foundation/PathGuard.h"
#include "foundation/web/HttpUtils.h"
#include "foundation/web/WebLoader.h"

#include <exception>
#include <stdexcept>
#include <system_error>

namespace BrixFramework {

namespace {

// With an empty baseFolder this is the temporary cache folder itself.
std::filesystem::path CacheFolder() {
    return RillSDK::HttpUtils::GetImageFilePath(WebResourcesHelper::baseFolder, "");
}

std::optional<std::filesystem::path> InTemporaryCache(const std::filesystem::path& path) {
    return Quern::PathGuard::Confine(path,
                                     {std::filesystem::path(Engine::Application::TemporaryCachePath())});
}

} // namespace

// True means the name was accepted; a failed creation of the folder goes into the error code and
// does not change the result.
bool WebResourcesHelper::setLocalCacheFolder(std::string_view folder) {
    if (!folder.empty() && !Quern::PathGuard::IsPlainName(folder)) {
        return false;
    }
    baseFolder = folder;
    std::error_code ec;
    std::filesystem::create_directories(CacheFolder(), ec);
    return true;
}

// Each value is judged alone, so (3, 0, 0) changes the attempts and leaves the other two settings.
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
        std::filesystem::remove(*path, ec);
    }
}

void WebResourcesHelper::ClearCache() {
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator, so nothing is deleted.
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), ec)) {
        // The file test follows links, so a link to a folder passes only the second test. Removing
        // a link leaves its target in place.
        if (entry.is_regular_file(ec) || entry.is_symlink(ec)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

bool WebResourcesHelper::SaveEncodedInFile(const std::filesystem::path& filePath,
                                           std::span<const std::uint8_t> encoded) {
    auto path = InTemporaryCache(filePath);
    // The parent folder has to exist already; it is not created here.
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

void WebResourcesHelper::LoadTexture(std::string url, std::string resKey, Engine::LuaFunction callback,
                                     bool needCache) {
    // The table is asked first, so a request for a key that is still loading joins that download
    // instead of starting a second one.
    if (WebLoader* loader = FindLoader(resKey)) {
        loader->GetResult(std::move(callback));
    } else if (CacheValid && FileExistInCache(resKey)) {
        // An image read from the file gets no loader, so the next request for the key reads the
        // file again.
        LoadTextureFromCache(resKey, callback);
    } else {
        LoadTextureFromWeb(std::move(url), std::move(resKey), std::move(callback), needCache);
    }
}

void WebResourcesHelper::LoadTextureFromWeb(std::string url, std::string resKey, Engine::LuaFunction callback,
                                            bool needCache) {
    auto loader = std::make_shared<WebLoader>(resKey, std::move(url));
    loader->AddFinishCallback(std::move(callback));
    if (needCache) {
        // Captures the key and not the path: the path is worked out when the image arrives and
        // follows a cache folder changed in the meantime.
        loader->AddHostCallback(
            [resKey](RillSDK::ResponseCode, Engine::Texture2D* tex, const std::optional<std::string>&) {
                if (auto path = CacheFilePath(resKey)) {
                    SaveTextureInFile(*path, tex);
                }
            });
    }
    // Added before the download starts, so a duplicate key throws before a request is sent.
    _addLoader(std::move(resKey), loader);
    loader->StartLoad();
}

void WebResourcesHelper::ForceLoadFromWeb(std::string url, std::string resKey, Engine::LuaFunction callback,
                                          bool needCache) {
    // The old loader has to leave first, since _addLoader throws for a key still in the table.
    // Releasing it also drops its waiting callbacks unanswered and silences its running download.
    // With the file deleted as well, no old image is left if the new download fails.
    ReleaseLoader(resKey);
    DeleteCache(resKey);
    LoadTextureFromWeb(std::move(url), std::move(resKey), std::move(callback), needCache);
}

void WebResourcesHelper::LoadTextureFromCache(std::string_view resKey, const Engine::LuaFunction& callback) {
    if (auto bytes = ReadCache(resKey)) {
        Engine::Texture2D& tex = RillSDK::HttpModule::NewTexture(*bytes);
        RillSDK::HttpUtils::CallTextureLoadedLuaFunction(callback, RillSDK::ResponseCode::SUCC, &tex, "");
    }
}

// Linear search that skips emptied places. The pointer holds only until the table grows or is
// cleared.
WebResourcesHelper::Slot* WebResourcesHelper::FindSlot(std::string_view key) {
    for (Slot& slot : loadersDict) {
        if (slot.loader && slot.key == key) {
            return &slot;
        }
    }
    return nullptr;
}

// Empties the place without erasing it, because erasing would shift later entries and spoil the
// indexes in freeSlots. The slot must be an element of loadersDict, as its index is its distance
// from the first element.
void WebResourcesHelper::RemoveSlot(Slot& slot) {
    slot.key.clear();
    slot.loader.reset();
    freeSlots.push_back(static_cast<size_t>(&slot - loadersDict.data()));
}

void WebResourcesHelper::_addLoader(std::string key, std::shared_ptr<WebLoader> loader) {
    if (FindSlot(key) != nullptr) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    }
    // Places minus free places are the live entries: 100 places with 3 free hold 97, so with a
    // limit of 100 nothing has to leave.
    if (loadersDict.size() - freeSlots.size() >= static_cast<size_t>(std::max(maxLoaderCount, 0))) {
        Slot* victim = nullptr;
        // Starting from the present moment, only a loader with an earlier stamp can be chosen. One
        // that has delivered nothing has stamp 0 and counts as oldest; on equal stamps the first
        // in the table is taken.
        float best = Engine::Time::TimeSinceStart();
        for (Slot& slot : loadersDict) {
            if (!slot.loader) {
                continue;
            }
            if (slot.loader->state == WebLoaderState::ERROR) {
                victim = &slot;
                break;
            }
            if (slot.loader->lastUseStamp < best) {
                best = slot.loader->lastUseStamp;
                victim = &slot;
            }
        }
        if (victim != nullptr) {
            // Only the table's reference goes. A download still running holds its loader through
            // the captured pointer and still answers the callbacks.
            RemoveSlot(*victim);
        }
    }
    Slot entry{std::move(key), std::move(loader)};
    if (freeSlots.empty()) {
        loadersDict.push_back(std::move(entry));
    } else {
        // The place freed last is filled first, so after an eviction the new entry takes the place
        // of the one that left.
        loadersDict[freeSlots.back()] = std::move(entry);
        freeSlots.pop_back();
    }
}

void WebResourcesHelper::ReleaseLoader(std::string_view resKey) {
    if (Slot* slot = FindSlot(resKey)) {
        // Release comes before RemoveSlot, which may drop the last reference to the loader.
        slot->loader->Release();
        RemoveSlot(*slot);
    }
}

void WebResourcesHelper::ReleaseAllLoaders() {
    for (Slot& slot : loadersDict) {
        if (slot.loader) {
            slot.loader->Release();
        }
    }
    // Both are cleared together, since an index left in freeSlots would point outside the empty
    // table.
    loadersDict.clear();
    freeSlots.clear();
}

// The pointer is borrowed: it stays good only while the table or a running download holds the
// loader.
WebLoader* WebResourcesHelper::FindLoader(std::string_view resKey) {
    Slot* slot = FindSlot(resKey);
    return slot != nullptr ? slot->loader.get() : nullptr;
}

std::vector<std::string> WebResourcesHelper::LoaderKeys() {
    std::vector<std::string> keys;
    for (const Slot& slot : loadersDict) {
        if (slot.loader) {
            keys.push_back(slot.key);
        }
    }
    return keys;
}

bool WebResourcesHelper::SaveTextureInFile(const std::filesystem::path& filePath,
                                           Engine::Texture2D* texture) {
    if (filePath.empty() || texture == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> jpeg = texture->EncodeToJPG(75);
    // An empty encoding stops here, so an existing file is not replaced by an empty one.
    return !jpeg.empty() && SaveEncodedInFile(filePath, jpeg);
}

Engine::Texture2D* WebResourcesHelper::LoadLocalTextureByFile(const std::filesystem::path& filePath) {
    auto bytes = ReadLocalFile(filePath);
    return bytes ? &RillSDK::HttpModule::NewTexture(*bytes) : nullptr;
}

// Repeats the initial values in the class declaration, so the two must be kept in step. Releasing
// the loaders first keeps late downloads from reaching old callbacks.
void WebResourcesHelper::ResetForTests() {
    ReleaseAllLoaders();
    CacheValid = false;
    retry = 1;
    timeOut = 5.0f;
    baseFolder.clear();
    maxLoaderCount = 100;
}

} // namespace BrixFramework

namespace {

// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool resetRegistered = Engine::ResetRegistry::Add(
    "BrixFramework::WebResourcesHelper", [] { BrixFramework::WebResourcesHelper::ResetForTests(); });

} // namespace
