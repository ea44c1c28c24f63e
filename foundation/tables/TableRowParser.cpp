/*
 * Turns cell text into typed values. Each converter first lets Choose pick the cell or the
 * default, then hands the text to ConvertString, a splitter or the bool word test. FindConverter
 * offers the same converters by name, with results wrapped in std::any for automatic parsing.
 */
#include "foundation/tables/TableRowParser.h"

#include "engine/core/AsciiCase.h"

#include <algorithm>

namespace Quern::Table {

std::string TableRowParser::Get_String(std::string_view value, std::string_view defaultValue) {
    return std::string(Choose(value, defaultValue));
}

// Gives 0 only when cell and default are both empty. A cell of blanks is not empty, so it skips
// the default, trims to nothing in Parse and throws.
int TableRowParser::Get_int(std::string_view value, std::string_view defaultValue) {
    std::string_view text = Choose(value, defaultValue);
    return text.empty() ? 0 : ConvertString<int32_t>(text);
}

// A minus sign is not accepted for an unsigned type, so "-1" throws instead of wrapping.
uint32_t TableRowParser::Get_uint(std::string_view value, std::string_view defaultValue) {
    std::string_view text = Choose(value, defaultValue);
    return text.empty() ? 0 : ConvertString<uint32_t>(text);
}

float TableRowParser::Get_float(std::string_view value, std::string_view defaultValue) {
    std::string_view text = Choose(value, defaultValue);
    return text.empty() ? 0.0f : ConvertString<float>(text);
}

double TableRowParser::Get_double(std::string_view value, std::string_view defaultValue) {
    std::string_view text = Choose(value, defaultValue);
    return text.empty() ? 0.0 : ConvertString<double>(text);
}

// Words are tried before numbers: "TRUE" and "2" give true, "0" and an empty pair give false,
// "yes" throws from Get_int.
bool TableRowParser::Get_bool(std::string_view value, std::string_view defaultValue) {
    if (auto word = ParseBoolWord(Choose(value, defaultValue))) {
        return *word;
    }
    return Get_int(value, defaultValue) != 0;
}

// The result has at least one part: empty text gives one empty string, and "a,,b" gives "a", ""
// and "b".
std::vector<std::string> TableRowParser::Get_string_array(std::string_view value,
                                                          std::string_view defaultValue) {
    std::string_view text = Choose(value, defaultValue);
    std::vector<std::string> parts;
    for (;;) {
        size_t at = text.find(',');
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// The parts are views into text, so its storage must outlive them. ",a,,b" gives "a" and "b".
std::vector<std::string_view> TableRowParser::SplitNonEmpty(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        size_t at = text.find(sep);
        // A separator at the front means an empty part, which is skipped; npos passes the test and
        // takes the whole rest.
        if (at != 0) {
            parts.push_back(text.substr(0, at));
        }
        if (at == std::string_view::npos) {
            break;
        }
        text.remove_prefix(at + 1);
    }
    return parts;
}

// No value means "not a word" and not false, which lets Get_bool go on to the number.
std::optional<bool> TableRowParser::ParseBoolWord(std::string_view text) {
    text = TextNumber::Trim(text);
    auto is = [text](std::string_view word) { return Engine::AsciiCase::Equal(text, word); };
    if (is("true")) {
        return true;
    }
    if (is("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<TableRowParser::Converter> TableRowParser::FindConverter(std::string_view name) const {
    // Built on first use and shared by all rows; std::less<> allows lookup by string_view without
    // making a string. The type each entry puts in the std::any must be exactly the field's type,
    // or the any_cast in TableRowField throws.
    static const std::map<std::string, Converter, std::less<>> converters = {
        {"Get_String", [](auto v, auto d) { return std::any(Get_String(v, d)); }},
        {"Get_string", [](auto v, auto d) { return std::any(Get_string(v, d)); }},
        {"Get_int", [](auto v, auto d) { return std::any(Get_int(v, d)); }},
        {"Get_Int32", [](auto v, auto d) { return std::any(Get_Int32(v, d)); }},
        {"Get_uint", [](auto v, auto d) { return std::any(Get_uint(v, d)); }},
        {"Get_float", [](auto v, auto d) { return std::any(Get_float(v, d)); }},
        {"Get_double", [](auto v, auto d) { return std::any(Get_double(v, d)); }},
        {"Get_bool", [](auto v, auto d) { return std::any(Get_bool(v, d)); }},
        {"Get_Boolean", [](auto v, auto d) { return std::any(Get_Boolean(v, d)); }},
        {"Get_string_array", [](auto v, auto d) { return std::any(Get_string_array(v, d)); }},
        {"Get_Dictionary_string_int",
         [](auto v, auto d) { return std::any(Get_Dictionary_string_int(v, d)); }},
    };
    auto it = converters.find(name);
    if (it == converters.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace Quern::Table
