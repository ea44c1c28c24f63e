// Fuzz target for the rich-text scanner. With clang it is a libFuzzer binary; otherwise a plain program
// that replays the files named on its command line.
#include "support/FuzzReplayMain.h"
#include "ui/EmojiTextScanner.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Matches are in order, apart, inside the text and shaped like their patterns; on short inputs they are
// exactly those of the regular expressions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Quern::UI::EmojiTextScanner;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tags = EmojiTextScanner::LinkTags(text);
    size_t end = 0;
    for (const auto& t : tags) {
        Check(t.whole.begin >= end && t.whole.begin + t.whole.length <= text.size());
        Check(text[t.whole.begin] == '[' && text[t.whole.begin + t.whole.length - 1] == ']');
        Check(t.info.length > 0 && t.content.length > 0);
        Check(text[t.info.begin - 1] == '#' && text[t.content.begin - 1] == '#');
        std::string_view kind = t.kind.Of(text);
        for (size_t i = 0; i < kind.size(); ++i) {
            Check(IsDigit(kind[i]) || (i == 0 && kind[i] == '-'));
        }
        int value = 0;
        (void)EmojiTextScanner::ParseKind(kind, value);
        end = t.whole.begin + t.whole.length;
    }
    const auto codes = EmojiTextScanner::EmojiCodes(text);
    end = 0;
    for (const auto& c : codes) {
        Check(c.begin >= end && c.length >= 3 && c.begin + c.length <= text.size());
        end = c.begin + c.length;
    }
    Check(EmojiTextScanner::Utf16Length(text) <= text.size());

    if (size <= 64) {
        static const std::regex tag(R"(\[(-?\d*)#([\s\S]+?)#([\s\S]+?)\])");
        size_t n = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
             ++it, ++n) {
            Check(n < tags.size());
            Check(static_cast<size_t>(it->position(0)) == tags[n].whole.begin);
            Check(static_cast<size_t>(it->length(0)) == tags[n].whole.length);
            Check((*it)[2].str() == tags[n].info.Of(text) && (*it)[3].str() == tags[n].content.Of(text));
        }
        Check(n == tags.size());
        static const std::regex code(R"(\[[a-zA-Z0-9]+\])");
        n = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator();
             ++it, ++n) {
            Check(n < codes.size() && static_cast<size_t>(it->position(0)) == codes[n].begin);
        }
        Check(n == codes.size());
    }
    return 0;
}
