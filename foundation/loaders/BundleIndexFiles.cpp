/*
 * Turns the text of three index files into lookup tables and lists, holding no state between
 * calls. ParseCurFiles and ParseSceneFiles share one splitter that drops empty pieces, while
 * ParsePackInfo scans by hand because an empty line there means the end of the data. The results
 * own their strings, so the caller may free the text afterwards.
 */
#include "foundation/loaders/BundleIndexFiles.h"

namespace Quern {

namespace {

// The pieces are views into `text`, which must outlive them. `separator` must not be empty, or
// `start` would never advance.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        const std::string_view part =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + separator.size();
    }
}

} // namespace

std::map<std::string, std::string> BundleIndexFiles::ParsePackInfo(std::string_view text) {
    std::map<std::string, std::string> entries;
    std::string section;
    bool inSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        if (line.empty()) {
            break;
        }
        if (line.starts_with("::")) {
            section = line.substr(2);
            inSection = true;
        } else if (inSection && !section.empty()) {
            // Lines before the first named section are dropped, and a path listed twice keeps its
            // last section.
            entries[std::string(line)] = section;
        }
        if (end == std::string_view::npos) {
            break;
        }
        // CR LF is stepped over as one break; otherwise the LF would read as an empty line and end
        // the parse.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return entries;
}

std::vector<std::string> BundleIndexFiles::ParseCurFiles(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view part : SplitAt(text, "\r\n")) {
        lines.emplace_back(part);
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>>
BundleIndexFiles::ParseSceneFiles(std::string_view text, std::string_view lineBreak,
                                  std::string_view sceneExtension) {
    std::vector<std::pair<std::string, std::string>> scenes;
    const std::string suffix = std::string(sceneExtension) + ".q";
    for (std::string_view piece : SplitAt(text, lineBreak)) {
        std::string_view path = piece.substr(0, piece.find('|'));
        if (!path.ends_with(suffix)) {
            continue;
        }
        // Takes off trailing characters one by one: "maps/town.scene.q" loses 'q', then '.', and
        // stops at "maps/town.scene".
        while (!path.empty() && (path.back() == '.' || path.back() == 'q')) {
            path.remove_suffix(1);
        }
        std::vector<std::string_view> parts;
        size_t start = 0;
        while (true) {
            const size_t end = path.find_first_of("./", start);
            parts.push_back(path.substr(start, end == std::string_view::npos ? path.npos : end - start));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        if (parts.size() < 2) {
            continue;
        }
        // "maps/town.scene" splits into "maps", "town" and "scene", so the last part but one is
        // the scene name.
        scenes.emplace_back(std::string(parts[parts.size() - 2]), std::string(path));
    }
    return scenes;
}

} // namespace Quern
