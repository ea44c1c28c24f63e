#include "ui/EmojiTextScanner.h"

#include <cstdint>

namespace Quern::UI {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first `c` at or after a position, for positions that only grow: each byte is looked at once.
class NextOf {
public:
    NextOf(std::string_view text, char c) : text(text), c(c) {}
    size_t From(size_t pos) {
        if (found == std::string_view::npos || found < pos) {
            found = found == std::string_view::npos && searched ? found : text.find(c, pos);
            searched = true;
        }
        return found;
    }

private:
    std::string_view text;
    char c;
    size_t found = std::string_view::npos;
    bool searched = false;
};

} // namespace

std::vector<EmojiTextScanner::LinkTag> EmojiTextScanner::LinkTags(std::string_view text) {
    std::vector<LinkTag> tags;
    NextOf hash(text, '#');
    NextOf close(text, ']');
    size_t p = 0;
    while ((p = text.find('[', p)) != std::string_view::npos) {
        // The kind is a greedy "-?\d*"; neither '-' nor a digit is '#', so no shorter kind can match.
        size_t k = p + 1;
        if (k < text.size() && text[k] == '-') {
            ++k;
        }
        while (k < text.size() && IsDigit(text[k])) {
            ++k;
        }
        if (k >= text.size() || text[k] != '#') {
            ++p;
            continue;
        }
        // The info ends at the first '#' after at least one character, if a ']' follows after at least
        // one more; a later '#' only leaves less room for it.
        size_t infoBegin = k + 1;
        size_t mid = hash.From(infoBegin + 1);
        if (mid == std::string_view::npos) {
            break; // no later '[' can find a second '#' either
        }
        size_t end = close.From(mid + 2);
        if (end == std::string_view::npos) {
            break;
        }
        tags.push_back(
            {{p, end + 1 - p}, {p + 1, k - p - 1}, {infoBegin, mid - infoBegin}, {mid + 1, end - mid - 1}});
        p = end + 1;
    }
    return tags;
}

std::vector<EmojiTextScanner::Span> EmojiTextScanner::EmojiCodes(std::string_view text) {
    std::vector<Span> codes;
    size_t p = 0;
    while ((p = text.find('[', p)) != std::string_view::npos) {
        size_t k = p + 1;
        while (k < text.size() && IsAlnum(text[k])) {
            ++k;
        }
        if (k > p + 1 && k < text.size() && text[k] == ']') {
            codes.push_back({p, k + 1 - p});
            p = k + 1;
        } else {
            p = k > p + 1 ? k : p + 1;
        }
    }
    return codes;
}

bool EmojiTextScanner::ParseKind(std::string_view kind, int& value) {
    bool negative = !kind.empty() && kind[0] == '-';
    std::string_view digits = kind.substr(negative ? 1 : 0);
    if (negative && digits.empty()) {
        return false;
    }
    std::int64_t n = 0;
    for (char c : digits) {
        n = n * 10 + (c - '0');
        if (n > std::int64_t{1} << 31) {
            return false;
        }
    }
    n = negative ? -n : n;
    if (n > INT32_MAX || n < INT32_MIN) {
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

size_t EmojiTextScanner::Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        if (extra == 4 || text.size() - i <= extra) {
            extra = 0;
        }
        units += extra == 3 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

} // namespace Quern::UI
