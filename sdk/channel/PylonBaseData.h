#pragma once

#include "sdk/channel/PylonPushRepeatIntervalType.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A string-keyed bag of values in insertion order, read from and written as a JSON object text.
class PylonBaseData {
public:
    void SetData(const std::string& key, std::string_view value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string_view(value)); }
    // Stored as decimal text.
    void SetData(const std::string& key, int value);
    // Stored as "1" or "0".
    void SetData(const std::string& key, bool value);
    void SetData(const std::string& key, PylonPushRepeatIntervalType value);
    // Stored as a number.
    void SetInt(const std::string& key, int value);

    // The value's text; empty when absent.
    std::string GetData(const std::string& key) const;
    // Throw std::invalid_argument or std::out_of_range when the value is not a decimal integer.
    int GetInt(const std::string& key) const;
    bool GetBool(const std::string& key) const { return GetInt(key) == 1; }

    std::string DataToString() const;
    // An empty text reads as "{}"; anything but a JSON object counts as an empty object. Without `clear`,
    // parsed pairs replace or append to the existing ones.
    void StringToData(std::string_view text, bool clear);
    void CopyData(const PylonBaseData& other, bool clear) { StringToData(other.DataToString(), clear); }
    // Stores under "sign" the MD5 text of every value but "data_ins_key", each followed by "|".
    void freshSign();
    void renameKey(const std::string& oldKey, const std::string& newKey);

    const nlohmann::ordered_json& attMap() const { return map; }

private:
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
};
