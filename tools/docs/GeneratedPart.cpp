/*
 * Locates a named block between two marker comments and either copies it out or rebuilds the
 * document around new text. Both public methods rely on Span, so they agree on the block's limits.
 */
#include "tools/docs/GeneratedPart.h"

namespace Tools {

namespace {

constexpr std::string_view kEnd = "<!-- end of generated part -->";

// Where the part's text begins and ends in `document`.
std::optional<std::pair<std::size_t, std::size_t>> Span(std::string_view document, std::string_view name) {
    const std::string begin = "<!-- generated: " + std::string(name) + " -->\n";
    const std::size_t start = document.find(begin);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // The begin marker's own line break is part of `begin`, so the text starts on the next line.
    // The end marker is searched from here, which skips those of earlier blocks.
    const std::size_t from = start + begin.size();
    const std::size_t to = document.find(kEnd, from);
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{from, to};
}

} // namespace

std::optional<std::string> GeneratedPart::Find(std::string_view document, std::string_view name) {
    const auto span = Span(document, name);
    if (!span) {
        return std::nullopt;
    }
    return std::string(document.substr(span->first, span->second - span->first));
}

std::optional<std::string> GeneratedPart::Replace(std::string_view document, std::string_view name,
                                                  std::string_view content) {
    const auto span = Span(document, name);
    if (!span) {
        return std::nullopt;
    }
    // Both markers lie outside the span and survive, so a later run can find the block again.
    return std::string(document.substr(0, span->first)) + std::string(content) +
           std::string(document.substr(span->second));
}

} // namespace Tools
