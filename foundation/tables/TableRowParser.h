#pragma once

#include "foundation/tables/TextNumber.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quern::Table {

// One field of a row class that automatic parsing fills: the column it reads, the name of its value type
// (the converter is "Get_" + that name) and where the converted value goes.
struct TableRowField {
    std::string name;
    std::string typeName;
    std::function<void(std::any value)> assign;

    template <class V> static TableRowField Of(std::string name, std::string typeName, V& target) {
        return {std::move(name), std::move(typeName),
                [&target](std::any v) { target = std::any_cast<V>(v); }};
    }
};

// Text-to-value converters of row classes. Each takes (cell text, default text) and uses the default when
// the cell is empty. Malformed numbers throw std::invalid_argument.
class TableRowParser {
public:
    using Converter = std::function<std::any(std::string_view value, std::string_view defaultValue)>;

    virtual ~TableRowParser() = default;

    static std::string Get_String(std::string_view value, std::string_view defaultValue);
    static std::string Get_string(std::string_view value, std::string_view defaultValue) {
        return Get_String(value, defaultValue);
    }
    static int Get_int(std::string_view value, std::string_view defaultValue);
    static int Get_Int32(std::string_view value, std::string_view defaultValue) {
        return Get_int(value, defaultValue);
    }
    static uint32_t Get_uint(std::string_view value, std::string_view defaultValue);
    static float Get_float(std::string_view value, std::string_view defaultValue);
    static double Get_double(std::string_view value, std::string_view defaultValue);
    // "true"/"false" in any case; otherwise Get_int of the same arguments is not 0.
    static bool Get_bool(std::string_view value, std::string_view defaultValue);
    static bool Get_Boolean(std::string_view value, std::string_view defaultValue) {
        return Get_bool(value, defaultValue);
    }
    // Split at every ',', empty parts kept.
    static std::vector<std::string> Get_string_array(std::string_view value, std::string_view defaultValue);
    static std::map<std::string, int> Get_Dictionary_string_int(std::string_view value,
                                                                std::string_view defaultValue) {
        return GetDictionary<std::string, int>(value, defaultValue);
    }

    // "k:v,k:v" with empty parts dropped; a repeated key keeps its last value.
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view value, std::string_view defaultValue) {
        std::map<K, V> result;
        for (std::string_view entry : SplitNonEmpty(Choose(value, defaultValue), ',')) {
            auto pieces = SplitNonEmpty(entry, ':');
            if (pieces.size() >= 2) {
                result.insert_or_assign(ConvertString<K>(pieces[0]), ConvertString<V>(pieces[1]));
            }
        }
        return result;
    }

    template <class T> static T ConvertString(std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else if constexpr (std::is_same_v<T, bool>) {
            auto word = ParseBoolWord(text);
            return word ? *word : Fail<bool>(text);
        } else {
            auto v = TextNumber::Parse<T>(text);
            return v ? *v : Fail<T>(text);
        }
    }

    // The converter for automatic parsing, or none. Row classes may offer more by overriding.
    virtual std::optional<Converter> FindConverter(std::string_view name) const;

protected:
    static std::string_view Choose(std::string_view value, std::string_view defaultValue) {
        return value.empty() ? defaultValue : value;
    }
    static std::vector<std::string_view> SplitNonEmpty(std::string_view text, char sep);
    static std::optional<bool> ParseBoolWord(std::string_view text);
    template <class T> static T Fail(std::string_view text) {
        throw std::invalid_argument("Input string was not in a correct format: " + std::string(text));
    }
};

} // namespace Quern::Table
