/*
 * Compiles a textual field list into pointers to the schema's fields and indexes them by field
 * number. Compile reads pairs of name and type, checks each against the schema and then sorts the
 * positions, so that Positions can find the entries for a number by binary search. numberOrder and
 * sortedNumbers run in parallel and are not changed after Compile. The pattern refers to schema
 * objects, so the schema must outlive it.
 */
#include "engine/script/protobuf/ProtobufPattern.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Engine {

namespace {

bool IsSpace(char c) {
    // isspace needs a value in the unsigned char range, and a plain char may be negative.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The next whitespace-separated word of `text`, consumed.
std::string_view NextWord(std::string_view& text) {
    // Yields an empty word once only whitespace is left, which ends the loop in Compile.
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

} // namespace

ProtobufPattern::Compiled ProtobufPattern::Compile(const ProtobufSchema& schema, std::string_view message,
                                                   std::string_view format) {
    Compiled result;
    const auto* type = schema.FindMessage(message);
    if (!type) {
        result.error = "Pattern new can't find proto";
        return result;
    }
    if (format.empty() || format.front() != '@') {
        result.error = "Pattern @new use an invalid ctype";
        return result;
    }
    format.remove_prefix(1);
    auto pattern = std::make_unique<ProtobufPattern>(*type);
    for (std::string_view key = NextWord(format); !key.empty(); key = NextWord(format)) {
        const auto* field = type->Find(key);
        if (!field) {
            result.error = "Pattern @new query none exist field";
            return result;
        }
        // A name at the very end of the format leaves an empty type, which the size test rejects.
        std::string_view ctype = NextWord(format);
        if (ctype.size() != 2 || ctype[0] != '%' ||
            std::string_view("fFdDbhcsa").find(ctype[1]) == std::string_view::npos) {
            result.error = "Pattern @new use an invalid ctype";
            return result;
        }
        if (!Suits(*field, ctype[1])) {
            result.error = "Pattern @new ctype check error";
            return result;
        }
        pattern->fields.push_back(field);
    }
    pattern->numberOrder.resize(pattern->fields.size());
    for (size_t i = 0; i < pattern->fields.size(); ++i)
        pattern->numberOrder[i] = i;
    // For "@uid %d nick %s" with uid = 2 and nick = 1, numberOrder becomes {1, 0} and
    // sortedNumbers {1, 2}. A stable sort keeps a field listed twice in declared order.
    std::stable_sort(pattern->numberOrder.begin(), pattern->numberOrder.end(), [&](size_t a, size_t b) {
        return pattern->fields[a]->number < pattern->fields[b]->number;
    });
    for (size_t position : pattern->numberOrder)
        pattern->sortedNumbers.push_back(pattern->fields[position]->number);
    result.pattern = std::move(pattern);
    return result;
}

std::span<const size_t> ProtobufPattern::Positions(uint32_t number) const {
    // With uid = 2 listed before nick = 1, number 2 matches index 1 of sortedNumbers, so the
    // result is {0}, the place of uid. An unlisted number gives an empty span.
    auto [first, last] = std::equal_range(sortedNumbers.begin(), sortedNumbers.end(), number);
    return std::span<const size_t>(numberOrder)
        .subspan(static_cast<size_t>(first - sortedNumbers.begin()), static_cast<size_t>(last - first));
}

// A repeated field takes 'a' alone, and 'a' fits nothing else. Enums refuse 'b', which other
// integers accept.
bool ProtobufPattern::Suits(const ProtobufSchema::Field& field, char ctype) {
    if (field.repeated)
        return ctype == 'a';
    switch (field.kind) {
    case ProtobufSchema::Kind::Bytes:
    case ProtobufSchema::Kind::Message:
        return ctype == 's';
    case ProtobufSchema::Kind::Real:
        return ctype == 'f' || ctype == 'F';
    case ProtobufSchema::Kind::Integer:
        if (field.type == google::protobuf::FieldDescriptor::TYPE_ENUM)
            return ctype == 'c' || ctype == 'h' || ctype == 'd' || ctype == 'D';
        return ctype == 'd' || ctype == 'D' || ctype == 'b' || ctype == 'h' || ctype == 'c';
    }
    return false;
}

} // namespace Engine
