#pragma once

#include <optional>
#include <string>

namespace Quernkit {

// A translated text with its source text.
class I18N {
public:
    I18N() = default;
    explicit I18N(std::string origin) : Origin(std::move(origin)) {}
    I18N(std::optional<std::string> translated, std::string origin)
        : Translated(std::move(translated)), Origin(std::move(origin)) {}
    virtual ~I18N() = default;

    // The translation of `text`, or none.
    static std::optional<std::string> Str(std::string_view text);

    // The translation; empty when there is none.
    std::string ToString() const { return Translated.value_or(""); }
    operator std::string() const { return ToString(); }

    std::optional<std::string> Translated;
    std::string Origin;
};

} // namespace Quernkit
