/*
 * Converts a version record to and from a three-line tab table of names, types and values. ToText
 * grows the three lines together, column by column, so they stay aligned. Parse pairs the names
 * with the cells of the first data row and then looks each field up by name. Writing throws on a
 * value that would break the table, while reading returns a record in any case and reports trouble
 * through `fault`.
 */
#include "foundation/patch/VersionFile.h"

#include "foundation/tables/TabLineReader.h"
#include "foundation/tables/TextNumber.h"

#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quern {

namespace {

// The table has no quoting: a tab would shift the cells after it, and a line break would end the
// row early.
void CheckCell(const std::string& name, const std::string& value) {
    if (value.find_first_of("\t\r\n") != std::string::npos) {
        throw std::invalid_argument("version field " + name + " holds a tab or a line break");
    }
}

} // namespace

std::string VersionFile::ToText() const {
    const std::vector<std::pair<std::string, std::string>> integers{
        {"rvn", std::to_string(rvn)},
        {"luaRvn", std::to_string(luaRvn)},
        {"engineRvn", std::to_string(engineRvn)},
        {"minEngineRvn", std::to_string(minEngineRvn)},
        {"patchCompressed", std::to_string(patchCompressed)},
        {"baseRvn", std::to_string(baseRvn)}};
    const std::vector<std::pair<std::string, std::string>> texts{{"download", download},
                                                                 {"spMark", spMark},
                                                                 {"headMark", headMark},
                                                                 {"postfix", postfix},
                                                                 {"version", version}};
    std::string header, definition, row;
    auto add = [&](const std::string& name, const std::string& type, const std::string& value) {
        CheckCell(name, value);
        // The header is empty only before the first column, so this one test serves all three
        // lines, and it must come before the header grows. With rvn 5 and luaRvn 7 first, the
        // lines start "rvn\tluaRvn", "int\tint" and "5\t7".
        const char* sep = header.empty() ? "" : "\t";
        header += sep + name;
        definition += sep + type;
        row += sep + value;
    };
    for (const auto& [name, value] : integers) {
        add(name, "int", value);
    }
    for (const auto& [name, value] : texts) {
        add(name, "string", value);
    }
    if (!publisherKey.empty()) {
        add("publisherKey", "string", publisherKey);
    }
    return header + "\n" + definition + "\n" + row + "\n";
}

VersionFile VersionFile::Parse(std::string_view text, std::string* fault) {
    using Table::TabLineReader;
    std::string problem;
    TabLineReader reader(text);
    // Each line is read only if the one before it was there, so the first absent one can be named
    // below. The definition line is required, but its types are not looked at.
    const auto header = reader.ReadLine();
    const auto definition = header ? reader.ReadLine() : std::nullopt;
    const auto row = definition ? reader.ReadLine() : std::nullopt;
    std::vector<std::string_view> names;
    std::vector<std::string_view> cells;
    if (header && row) {
        TabLineReader::Split(*header, "\t", names);
        TabLineReader::Split(*row, "\t", cells);
    } else {
        problem = !header ? "no header line" : !definition ? "no definition line" : "no data row";
    }
    std::map<std::string_view, std::string_view> byName;
    // A repeated column name: the last one counts.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A row may be shorter than the header. For names rvn, x, rvn and cells 5, 1, the first
        // rvn stores 5 and the second, which has no cell, erases it, so the last column counts
        // even when it is missing.
        if (i < cells.size()) {
            byName[names[i]] = cells[i];
        } else {
            byName.erase(names[i]);
        }
    }
    const auto cell = [&](std::string_view name) -> std::optional<std::string_view> {
        const auto it = byName.find(name);
        return it == byName.end() ? std::nullopt : std::optional(it->second);
    };
    // The bounds passed to Whole are those of int, so the cast below cannot change the value. A
    // missing column and a cell that is no number both give none; callers that must tell them
    // apart ask `cell` first.
    const auto number = [&](std::string_view name) -> std::optional<int> {
        const auto c = cell(name);
        const auto v =
            c ? Table::TextNumber::Whole(*c, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
              : std::nullopt;
        return v ? std::optional(static_cast<int>(*v)) : std::nullopt;
    };
    VersionFile v;
    v.rvn = number("rvn").value_or(0);
    v.luaRvn = number("luaRvn").value_or(0);
    v.engineRvn = number("engineRvn").value_or(0);
    v.minEngineRvn = number("minEngineRvn").value_or(0);
    v.patchCompressed = number("patchCompressed").value_or(0);
    v.baseRvn = number("baseRvn").value_or(0);
    v.download = std::string(cell("download").value_or(""));
    // The record gets its own strings, so it does not depend on `text` after the call.
    v.spMark = std::string(cell("spMark").value_or(""));
    v.headMark = std::string(cell("headMark").value_or(""));
    v.postfix = std::string(cell("postfix").value_or(""));
    v.version = std::string(cell("version").value_or(""));
    v.publisherKey = std::string(cell("publisherKey").value_or(""));
    // A missing line was noted earlier and takes precedence. These tests ask whether a value is
    // present, not what it is, so an rvn of "0" is accepted.
    if (problem.empty() && !cell("rvn")) {
        problem = "no rvn column";
    } else if (problem.empty() && !number("rvn")) {
        problem = "rvn is no whole number";
    }
    // Written on success too, which clears a text left from an earlier call.
    if (fault != nullptr) {
        *fault = std::move(problem);
    }
    return v;
}

} // namespace Quern
