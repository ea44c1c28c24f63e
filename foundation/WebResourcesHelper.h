#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BrixFramework {

// The web image cache's settings and its files: one JPEG per key in a cache folder below the temporary
// cache folder. Keys and the folder name are plain names; any other is refused and touches no file.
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
};

} // namespace BrixFramework
