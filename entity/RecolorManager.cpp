/*
 * Loads a JSON table of channel-mixing records and answers lookups by id. Get creates the shared
 * instance and makes the first load; LoadItem goes through EnsureAsset, which loads again while
 * there is no table. LoadAsset fetches the text synchronously and Parse turns it into a map, or
 * into nothing when the outer structure does not fit. An empty optional therefore means "not
 * loaded", while an empty map is a loaded table without records.
 */
#include "entity/RecolorManager.h"

#include "engine/assets/TextAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/log/Debug.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace BrixFramework {

namespace {

// Copies the numbers of `array` into `out` (at most out.size(), each held to lo..hi); the rest stays.
template <class T, size_t N>
void ReadArray(const nlohmann::json& array, std::array<T, N>& out, int lo, int hi) {
    if (!array.is_array()) {
        return;
    }
    for (size_t i = 0; i < std::min(N, array.size()); ++i) {
        // A skipped entry does not shift the later ones: [10, "x", 300] held to 0..255 sets
        // entries 0 and 2 to 10 and 255.
        if (array[i].is_number()) {
            // Clamped as a double before the cast, because converting a number outside the range
            // of T would be undefined.
            out[i] = static_cast<T>(std::clamp(array[i].get<double>(), double(lo), double(hi)));
        }
    }
}

} // namespace

RecolorManager& RecolorManager::Get() {
    if (!instance) {
        instance = std::make_unique<RecolorManager>();
        instance->LoadAsset();
    }
    return *instance;
}

const ChannelMixingParam* RecolorManager::LoadItem(int configId) {
    EnsureAsset();
    if (!asset) {
        return nullptr;
    }
    auto it = asset->find(configId);
    // Points into the table itself, so the pointer lasts only until LoadAsset drops the table or
    // the instance is destroyed.
    return it != asset->end() ? &it->second : nullptr;
}

void RecolorManager::EnsureAsset() {
    if (!asset) {
        LoadAsset();
    }
}

void RecolorManager::LoadAsset() {
    // Dropped before reading, so a failed reload leaves no table rather than the old one.
    asset.reset();
    auto loader = Quern::LoaderFactory::LoadFile(JsonSavePath, Quern::LoaderMode::Sync);
    std::string text;
    if (loader) {
        if (auto* file = loader->ResultAs<Engine::TextAsset>()) {
            // Copied out because the loader is released before the text is parsed.
            text = file->Text();
        }
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
    if (text.empty()) {
        return;
    }
    asset = Parse(text);
    if (!asset) {
        Debug::LogError(std::string(JsonSavePath) + " is not a recolouring table");
    }
}

std::optional<RecolorManager::RecolorData> RecolorManager::Parse(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_array()) {
        return std::nullopt;
    }
    RecolorData table;
    for (const nlohmann::json& record : doc["data"]) {
        if (!record.is_object()) {
            continue;
        }
        ChannelMixingParam param;
        if (auto it = record.find("ConfigId"); it != record.end() && it->is_number_integer()) {
            param.ConfigId = it->get<int>();
        }
        if (auto it = record.find("MaskPath"); it != record.end() && it->is_string()) {
            param.MaskPath = it->get<std::string>();
        }
        if (auto it = record.find("BasePath"); it != record.end() && it->is_string()) {
            param.BasePath = it->get<std::string>();
        }
        if (auto it = record.find("TintBytes"); it != record.end()) {
            ReadArray(*it, param.TintBytes, 0, 255);
        }
        if (auto it = record.find("ParamArray"); it != record.end()) {
            ReadArray(*it, param.ParamArray, -32768, 32767);
        }
        table.insert_or_assign(param.ConfigId, std::move(param));
    }
    return table;
}

} // namespace BrixFramework
