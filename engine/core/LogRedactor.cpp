#include "engine/core/LogRedactor.h"

#include <regex>

namespace Engine {

namespace {

#define SECRET_KEY                                                                                           \
    R"((?:[a-z_]*token|password|passwd|pwd|pass|sms_?code|smscode|verify_?code|secret|mobile|phone))"

const std::regex& QuotedValue() {
    static const std::regex re(R"((\b)" SECRET_KEY R"("?\s*[:=]\s*")[^"]*")", std::regex::icase);
    return re;
}

const std::regex& PlainValue() {
    static const std::regex re(R"((\b)" SECRET_KEY R"("?\s*[:=]\s*)[^\s&,;"'}\]]+)", std::regex::icase);
    return re;
}

const std::regex& QueryString() {
    static const std::regex re(R"(([a-z][a-z0-9+.-]*://[^\s?#"']*\?)[^\s#"']+)", std::regex::icase);
    return re;
}

#undef SECRET_KEY

} // namespace

std::string LogRedactor::Redact(std::string_view text) {
    // Cheap exit for the common message with nothing that could match.
    if (text.find_first_of("=:") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = std::regex_replace(std::string(text), QueryString(), "$1***");
    out = std::regex_replace(out, QuotedValue(), "$1***\"");
    return std::regex_replace(out, PlainValue(), "$1***");
}

} // namespace Engine
