/*
 * Cuts a table text into lines and cells without copying: the results are views into the text,
 * which has to outlive them. ReadLine and ReadCells both advance pos and may be mixed, since
 * ReadLine looks for its cached line feed again once pos has passed it. Split does the cutting for
 * a line already in hand.
 */
#include "foundation/tables/TabLineReader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quern::Table {

namespace {

size_t Find(std::string_view text, size_t from, char c) {
    if (from >= text.size()) {
        return text.size();
    }
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
}

} // namespace

// The view is taken before the pointer is moved; the string itself stays where it is, so the view
// remains valid.
TabLineReader::TabLineReader(std::shared_ptr<const std::string> content)
    : TabLineReader(std::string_view(*content)) {
    source = std::move(content);
}

TabLineReader::TabLineReader(std::string_view content) : text(content) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    nextLf = Find(text, 0, '\n');
}

std::optional<std::string_view> TabLineReader::ReadLine() {
    if (pos >= text.size()) {
        return std::nullopt;
    }
    if (nextLf < pos) {
        nextLf = Find(text, pos, '\n');
    }
    size_t end = nextLf;
    // The search for CR stops at the next LF, so a text without CR is not scanned to its end for
    // every line. For "a\r\nb" the LF is at 2 and the CR at 1: the line is "a", and pos becomes 2,
    // then 3 to skip the LF.
    if (const void* cr = std::memchr(text.data() + pos, '\r', end - pos)) {
        end = static_cast<size_t>(static_cast<const char*>(cr) - text.data());
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
        ++pos;
    }
    return line;
}

bool TabLineReader::ReadCells(std::string_view separators, std::vector<std::string_view>& cells) {
    if (pos >= text.size()) {
        return false;
    }
    if (separators.size() != 1) {
        auto line = ReadLine();
        Split(*line, separators, cells);
        return true;
    }
    const char sep = separators[0];
    const char* data = text.data();
    const size_t size = text.size();
    size_t cellStart = pos;
    size_t i = pos;
    // Closes the last cell at a line break and moves pos past it, taking CR LF as one break.
    // nextLf is not updated and may fall behind; ReadLine allows for that.
    auto endLine = [&](size_t at) {
        cells.emplace_back(data + cellStart, at - cellStart);
        pos = at + 1;
        if (data[at] == '\r' && pos < size && data[pos] == '\n') {
            ++pos;
        }
        return true;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time: a mask of the separators and line breaks, walked bit by bit.
    const __m128i vSep = _mm_set1_epi8(sep);
    const __m128i vLf = _mm_set1_epi8('\n');
    const __m128i vCr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, vSep),
                                    _mm_or_si128(_mm_cmpeq_epi8(block, vLf), _mm_cmpeq_epi8(block, vCr)));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask != 0) {
            size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            // Clears the lowest set bit, so hits come in text order: with hits at bytes 1 and 4
            // the mask 0b10010 becomes 0b10000. Hits after a line break are dropped by the return,
            // and the next call loads those bytes again.
            mask &= mask - 1;
            if (data[at] == sep) {
                cells.emplace_back(data + cellStart, at - cellStart);
                cellStart = at + 1;
            } else {
                return endLine(at);
            }
        }
    }
#endif
    for (; i < size; ++i) {
        char c = data[i];
        if (c == sep) {
            cells.emplace_back(data + cellStart, i - cellStart);
            cellStart = i + 1;
        } else if (c == '\n' || c == '\r') {
            return endLine(i);
        }
    }
    cells.emplace_back(data + cellStart, size - cellStart);
    pos = size;
    return true;
}

size_t TabLineReader::LinesLeft() const {
    // A hint only: "a\nb" gives 2, but "a\n" also gives 2 with one line left, and breaks made of
    // CR alone are not counted.
    size_t lines = 1;
    for (size_t at = pos; (at = Find(text, at, '\n')) < text.size(); ++at) {
        ++lines;
    }
    return lines;
}

void TabLineReader::Split(std::string_view line, std::string_view separators,
                          std::vector<std::string_view>& cells) {
    if (separators.size() == 1) {
        const char sep = separators[0];
        for (;;) {
            const void* hit = std::memchr(line.data(), sep, line.size());
            if (hit == nullptr) {
                cells.emplace_back(line);
                return;
            }
            size_t at = static_cast<size_t>(static_cast<const char*>(hit) - line.data());
            cells.emplace_back(line.substr(0, at));
            line.remove_prefix(at + 1);
        }
    }
    // An empty separator set matches nothing, so the line becomes one cell.
    for (;;) {
        size_t at = line.find_first_of(separators);
        if (at == std::string_view::npos) {
            cells.emplace_back(line);
            return;
        }
        cells.emplace_back(line.substr(0, at));
        line.remove_prefix(at + 1);
    }
}

} // namespace Quern::Table
