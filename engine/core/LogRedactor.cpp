#include "engine/core/LogRedactor.h"

#include "engine/core/AsciiCase.h"

#include <array>
#include <optional>
#include <string>

namespace Engine {

namespace {

constexpr std::string_view kMask = "***";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(char c) {
    c = AsciiCase::Lower(c);
    return c >= 'a' && c <= 'z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

bool IsSchemeChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '+' || c == '.' || c == '-';
}

bool EndsWithToken(std::string_view lowered) {
    return lowered.size() >= 5 && lowered.substr(lowered.size() - 5) == "token";
}

// Whether `word` (a run of letters and '_') names a secret field.
bool IsSecretKey(std::string_view word) {
    static constexpr std::array<std::string_view, 10> kKeys = {
        "password", "passwd",     "pwd",         "pass",   "sms_code",
        "smscode",  "verifycode", "verify_code", "secret", "mobile",
    };
    const std::string lowered = AsciiCase::Lower(word);
    if (EndsWithToken(lowered) || lowered == "phone")
        return true;
    for (std::string_view key : kKeys) {
        if (lowered == key)
            return true;
    }
    return false;
}

// After a secret key at [keyEnd..): an optional closing quote of a JSON key, spaces, ':' or '=', spaces.
// Returns where the value starts, or npos when no separator follows.
size_t ValueStart(std::string_view text, size_t keyEnd) {
    size_t i = keyEnd;
    if (i < text.size() && text[i] == '"')
        ++i;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i >= text.size() || (text[i] != ':' && text[i] != '='))
        return std::string_view::npos;
    ++i;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

// A range of text to replace by the mask.
struct Span {
    size_t begin;
    size_t end;
};

// Calls `mask(valueStart)` for each secret key, left to right; `mask` returns the part to mask (scanning
// resumes after it) or nothing to go on after the key.
template <typename Mask> std::string EachSecretKey(std::string_view text, Mask mask) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    size_t i = 0;
    while (i < text.size()) {
        const bool wordStart = IsWordChar(text[i]) && (i == 0 || !IsWordChar(text[i - 1]));
        if (!wordStart) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && (IsLetter(text[end]) || text[end] == '_'))
            ++end;
        const size_t valueStart =
            end > i && IsSecretKey(text.substr(i, end - i)) ? ValueStart(text, end) : std::string_view::npos;
        const std::optional<Span> value =
            valueStart == std::string_view::npos ? std::nullopt : mask(valueStart);
        if (!value) {
            // Skip the rest of this word: no key starts inside it.
            while (end < text.size() && IsWordChar(text[end]))
                ++end;
            i = end;
            continue;
        }
        out.append(text.substr(copied, value->begin - copied)).append(kMask);
        copied = i = value->end;
    }
    out.append(text.substr(copied));
    return out;
}

// `"key": "value"`: the value up to its closing quote (kept), or to the end when it has none.
std::string MaskQuotedValues(std::string_view text) {
    return EachSecretKey(text, [text](size_t start) -> std::optional<Span> {
        if (start >= text.size() || text[start] != '"')
            return std::nullopt;
        const size_t close = text.find('"', start + 1);
        return Span{start + 1, close == std::string_view::npos ? text.size() : close};
    });
}

// `key=value`: the value up to a space, quote or separator; an empty value is left alone.
std::string MaskPlainValues(std::string_view text) {
    return EachSecretKey(text, [text](size_t start) -> std::optional<Span> {
        size_t end = start;
        while (end < text.size() && !IsSpace(text[end]) &&
               std::string_view("&,;\"'}]").find(text[end]) == std::string_view::npos)
            ++end;
        return end == start ? std::nullopt : std::optional<Span>(Span{start, end});
    });
}

// `scheme://host/path?query`: the query, up to a space, quote or fragment.
std::string MaskQueryStrings(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    size_t from = 0;
    for (size_t sep = text.find("://"); sep != std::string_view::npos; sep = text.find("://", from)) {
        from = sep + 3;
        size_t scheme = sep;
        while (scheme > copied && IsSchemeChar(text[scheme - 1]))
            --scheme;
        while (scheme < sep && !IsLetter(text[scheme]))
            ++scheme;
        if (scheme == sep)
            continue;
        size_t query = from;
        while (query < text.size() && !IsSpace(text[query]) &&
               std::string_view("?#\"'").find(text[query]) == std::string_view::npos)
            ++query;
        if (query >= text.size() || text[query] != '?')
            continue;
        size_t end = ++query;
        while (end < text.size() && !IsSpace(text[end]) &&
               std::string_view("#\"'").find(text[end]) == std::string_view::npos)
            ++end;
        if (end == query)
            continue;
        out.append(text.substr(copied, query - copied)).append(kMask);
        copied = from = end;
    }
    out.append(text.substr(copied));
    return out;
}

// The longest prefix of at most `maxBytes` bytes that ends on a UTF-8 character boundary.
std::string_view Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

} // namespace

std::string LogRedactor::Redact(std::string_view text, size_t maxBytes) {
    const std::string_view shown = Prefix(text, maxBytes);
    std::string out;
    // Cheap exit for the common message with nothing that could match.
    if (shown.find_first_of("=:") == std::string_view::npos)
        out = shown;
    else
        out = MaskPlainValues(MaskQuotedValues(MaskQueryStrings(shown)));
    if (shown.size() < text.size())
        out += " [... " + std::to_string(text.size() - shown.size()) + " more bytes]";
    return out;
}

} // namespace Engine
