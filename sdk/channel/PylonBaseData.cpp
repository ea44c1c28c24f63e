/*
 * Keeps a JSON object in insertion order and converts it to and from text. SetData stores strings
 * and SetInt a JSON number, but TextOf reads both back as the same plain text, so GetData, GetInt
 * and freshSign do not depend on which setter was used.
 */
#include "sdk/channel/PylonBaseData.h"

#include "sdk/channel/StringTool.h"

#include <string>

namespace {

std::string TextOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

void PylonBaseData::SetData(const std::string& key, std::string_view value) {
    map[key] = std::string(value);
}

void PylonBaseData::SetData(const std::string& key, int value) {
    map[key] = std::to_string(value);
}

void PylonBaseData::SetData(const std::string& key, bool value) {
    map[key] = value ? "1" : "0";
}

void PylonBaseData::SetData(const std::string& key, PylonPushRepeatIntervalType value) {
    SetData(key, static_cast<int>(value));
}

void PylonBaseData::SetInt(const std::string& key, int value) {
    map[key] = value;
}

std::string PylonBaseData::GetData(const std::string& key) const {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : TextOf(*found);
}

int PylonBaseData::GetInt(const std::string& key) const {
    const std::string text = GetData(key);
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    // stoi stops at the first character it cannot use: "12ab" gives 12 with 2 of 4 characters
    // used, which is refused here.
    if (used != text.size())
        throw std::invalid_argument("not a decimal integer: " + text);
    return value;
}

std::string PylonBaseData::DataToString() const {
    return map.dump();
}

void PylonBaseData::StringToData(std::string_view text, bool clear) {
    // Parsing comes before any change to the map, so malformed text throws and leaves the stored
    // pairs as they were.
    auto parsed = nlohmann::ordered_json::parse(text.empty() ? std::string_view("{}") : text);
    if (!parsed.is_object())
        parsed = nlohmann::ordered_json::object();
    if (clear) {
        map = std::move(parsed);
        return;
    }
    for (auto& [key, value] : parsed.items())
        map[key] = value;
}

void PylonBaseData::freshSign() {
    std::string joined;
    for (const auto& [key, value] : map.items()) {
        if (key != "data_ins_key")
            joined += TextOf(value) + "|";
    }
    map["sign"] = StringTool::MD5StringByString(joined);
}

void PylonBaseData::renameKey(const std::string& oldKey, const std::string& newKey) {
    if (oldKey.empty() || newKey.empty() || oldKey == newKey || !map.contains(oldKey))
        return;
    // Copied out because erase destroys the original. The pair then moves to the end, unless
    // newKey already exists, which also changes the order freshSign joins.
    auto value = map[oldKey];
    map.erase(oldKey);
    map[newKey] = std::move(value);
}
