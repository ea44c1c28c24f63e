#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/script/LuaFunction.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

class WebLoader;

// The web image cache: a table of loaders by resource key in memory and one JPEG per key in a cache folder
// below the temporary cache folder. Keys of cache files and the folder name are plain names; any other is
// refused and touches no file (the loader table takes any key).
class WebResourcesHelper {
public:
    static inline bool CacheValid = false;
    static inline int retry = 1;
    static inline float timeOut = 5.0f;
    static inline std::string baseFolder;
    static inline int maxLoaderCount = 100;

    static void setCacheValid(bool valid) { CacheValid = valid; }
    // Sets the cache folder and creates it when missing; false (nothing changed) for a folder that is not
    // empty and not a plain name.
    static bool setLocalCacheFolder(std::string_view folder);
    // Values of 0 or less (a limit of 1 or less) leave the setting as it is.
    static void setWebParams(int retryTimes, float timeOutLength, int maxLoaders);

    // The loader of `resKey` when it answers from the table; else the cache file when CacheValid is set
    // and it exists; else a new download.
    static void LoadTexture(std::string url, std::string resKey, Engine::LuaFunction callback,
                            bool needCache);
    // A new loader and download; with `needCache` the texture is also written to the cache file. Throws
    // std::invalid_argument when the table already holds `resKey`.
    static void LoadTextureFromWeb(std::string url, std::string resKey, Engine::LuaFunction callback,
                                   bool needCache);
    // Drops the loader and the cache file of `resKey`, then downloads afresh.
    static void ForceLoadFromWeb(std::string url, std::string resKey, Engine::LuaFunction callback,
                                 bool needCache);
    // Answers (0, texture, "") from the cache file; nothing when there is none.
    static void LoadTextureFromCache(std::string_view resKey, const Engine::LuaFunction& callback);

    // Adds to the table; when it is full, the first failed loader or else the one used longest ago leaves
    // it (without being released). Throws std::invalid_argument for a key already there.
    static void _addLoader(std::string key, std::shared_ptr<WebLoader> loader);
    static void ReleaseLoader(std::string_view resKey);
    static void ReleaseAllLoaders();
    static WebLoader* FindLoader(std::string_view resKey);
    // The keys in table order.
    static std::vector<std::string> LoaderKeys();

    // Replaces the file with the texture as JPEG at quality 75; false when nothing was written.
    static bool SaveTextureInFile(const std::filesystem::path& filePath, Engine::Texture2D* texture);
    // A texture from an image file in the temporary cache folder; null for an empty, refused or missing
    // path. Bytes that do not decode leave the 4 x 4 texture as made.
    static Engine::Texture2D* LoadLocalTextureByFile(const std::filesystem::path& filePath);
    static void LoadLocalTextureByRoutine(std::string_view, const Engine::LuaFunction&) {}

    // The cache file of `resKey`; none for a key that is not a plain name.
    static std::optional<std::filesystem::path> CacheFilePath(std::string_view resKey);
    static bool FileExistInCache(std::string_view resKey);
    static void DeleteCache(std::string_view resKey);
    // Deletes the files directly inside the cache folder; sub-folders stay.
    static void ClearCache();

    // Replaces the file at `filePath`, which must lie in the temporary cache folder, with encoded image
    // bytes. False when the path is refused or the file cannot be written.
    static bool SaveEncodedInFile(const std::filesystem::path& filePath,
                                  std::span<const std::uint8_t> encoded);
    // The bytes of a file in the temporary cache folder; none for an empty, refused or missing path.
    static std::optional<std::vector<std::uint8_t>> ReadLocalFile(const std::filesystem::path& filePath);
    // The bytes of the cache file of `resKey`, when there is one.
    static std::optional<std::vector<std::uint8_t>> ReadCache(std::string_view resKey);

    static void ResetForTests();

private:
    // Insertion order; a removed entry's place goes to the next addition.
    struct Slot {
        std::string key;
        std::shared_ptr<WebLoader> loader;
    };
    static inline std::vector<Slot> loadersDict;
    static inline std::vector<size_t> freeSlots;
    static Slot* FindSlot(std::string_view key);
    static void RemoveSlot(Slot& slot);
};

} // namespace BrixFramework
