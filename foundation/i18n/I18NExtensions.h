#pragma once

#include "foundation/i18n/I18N.h"
#include "foundation/i18n/I18NModule.h"
#include "foundation/tables/TableRowParser.h"

#include <optional>
#include <string>
#include <string_view>

// Bridges from table cells and plain texts to translated texts.
class I18NExtensions {
public:
    // An untranslated value whose source text is the cell (or the default when the cell is empty).
    static I18N Get_I18N(const Quern::Table::TableRowParser& /*row*/, std::string_view value,
                         std::string_view defaultValue) {
        return I18N(Quern::Table::TableRowParser::Get_string(value, defaultValue));
    }
    static std::optional<std::string> ToI18N(std::string_view text) {
        return Quernkit::I18NModule::Str(text).Translated;
    }
};
