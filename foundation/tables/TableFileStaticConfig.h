#pragma once

#include "foundation/tables/TableFileConfig.h"

namespace Quern::Table {

// The report hook shared by every table; called before the table's own hook.
class TableFileStaticConfig {
public:
    static inline TableFileExceptionDelegate GlobalExceptionEvent;
};

} // namespace Quern::Table
