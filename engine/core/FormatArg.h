#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// One argument of a composite format ("{0}"), holding the value as the usual managed runtime would see it.
class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string>;

    FormatArg() = default;
    FormatArg(bool v) : value(v) {}
    FormatArg(int v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long v) : value(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long long v) : value(static_cast<uint64_t>(v)) {}
    FormatArg(float v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(std::string v) : value(std::move(v)) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(const char* v) : value(v != nullptr ? Value(std::string(v)) : Value()) {}

    const Value& Get() const { return value; }
    // Default text: "True"/"False", integers in decimal, floats with 7 and doubles with 15 significant
    // digits, null as the empty text.
    std::string ToString() const;

private:
    Value value;
};

} // namespace Engine
