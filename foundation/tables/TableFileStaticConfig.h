#pragma once

#include "engine/core/ResetRegistry.h"
#include "foundation/tables/TableFileConfig.h"

namespace Quern::Table {

// The report hook shared by every table; called before the table's own hook.
class TableFileStaticConfig {
public:
    static inline TableFileExceptionDelegate GlobalExceptionEvent;
};

inline const bool tableConfigResetRegistered = Engine::ResetRegistry::Add(
    "Quern::Table::TableFileStaticConfig", [] { TableFileStaticConfig::GlobalExceptionEvent = nullptr; });

} // namespace Quern::Table
