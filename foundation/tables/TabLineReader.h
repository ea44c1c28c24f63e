#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::Table {

// Reads the lines of a table text: a line ends with LF, CR or CR LF, a final line break adds no line, and a
// leading UTF-8 byte-order mark is dropped. Lines are views of the shared text, which tables keep.
class TabLineReader {
public:
    explicit TabLineReader(std::shared_ptr<const std::string> text);
    explicit TabLineReader(std::string text)
        : TabLineReader(std::make_shared<const std::string>(std::move(text))) {}
    // Reads a text owned elsewhere; Source() is null.
    explicit TabLineReader(std::string_view text);

    std::optional<std::string_view> ReadLine();
    // Reads the next line and appends its cells; false at the end of the text. The same as ReadLine then
    // Split, in one pass over the bytes.
    bool ReadCells(std::string_view separators, std::vector<std::string_view>& cells);
    const std::shared_ptr<const std::string>& Source() const { return source; }
    // The text not read yet.
    std::string_view Rest() const { return pos < text.size() ? text.substr(pos) : std::string_view(); }
    // The line feeds left plus one: a size hint for reserving.
    size_t LinesLeft() const;

    // Appends the cells of `line` split at every separator character; n separators give n + 1 cells.
    static void Split(std::string_view line, std::string_view separators,
                      std::vector<std::string_view>& cells);

private:
    std::shared_ptr<const std::string> source;
    std::string_view text;
    size_t pos = 0;
    // Position of the next LF at or after pos, so that CR-only texts stay linear.
    size_t nextLf = 0;
};

} // namespace Quern::Table
