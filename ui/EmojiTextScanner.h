#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Quern::UI {

// Finds link tags "[kind#info#content]" and emoji codes "[letters and digits]" in text. Each pass is a
// single left-to-right walk with no recursion and no backtracking, so text from other players of any
// length is safe; the matches are those of the regular expressions "\[(-?\d*)#(.+?)#(.+?)\]" (the dot
// matching newlines) and "\[[a-zA-Z0-9]+\]", leftmost first, without overlaps. Offsets are in bytes.
class EmojiTextScanner {
public:
    struct Span {
        size_t begin = 0;
        size_t length = 0;
        std::string_view Of(std::string_view text) const { return text.substr(begin, length); }
    };
    struct LinkTag {
        Span whole, kind, info, content;
    };

    static std::vector<LinkTag> LinkTags(std::string_view text);
    static std::vector<Span> EmojiCodes(std::string_view text);

    // The tag's kind: 0 when empty; false when it is not a 32-bit integer (a lone minus sign, too many
    // digits).
    static bool ParseKind(std::string_view kind, int& value);
    // Length of the text in UTF-16 units: one per character, two for one outside the basic plane, one
    // per byte that starts no valid sequence.
    static size_t Utf16Length(std::string_view text);
};

} // namespace Quern::UI
