#pragma once

#include "foundation/i18n/QuernkitI18N.h"

// The translated-text value of generated settings rows.
class I18N : public Quernkit::I18N {
public:
    using Quernkit::I18N::I18N;
};
