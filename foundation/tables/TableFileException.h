/*
 * Carries a report's kind and arguments as a C++ exception, with the text composed once at
 * construction and the kind kept for handlers.
 */
#pragma once

#include "foundation/tables/TableFileExceptionType.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Quern::Table {

// A table report that no hook took: "{kind} - {args joined by '|'}".
class TableFileException : public std::runtime_error {
public:
    TableFileException(TableFileExceptionType kind, const std::vector<std::string>& args)
        : std::runtime_error(Message(kind, args)), kind(kind) {}

    TableFileExceptionType Kind() const { return kind; }

private:
    // Static because it runs before the base class exists. DuplicatedKey with {"a", "b"} gives
    // "DuplicatedKey - a|b".
    static std::string Message(TableFileExceptionType kind, const std::vector<std::string>& args) {
        std::string text(NameOf(kind));
        text += " - ";
        for (size_t i = 0; i < args.size(); ++i) {
            text += (i > 0 ? "|" : "") + args[i];
        }
        return text;
    }

    TableFileExceptionType kind;
};

} // namespace Quern::Table
