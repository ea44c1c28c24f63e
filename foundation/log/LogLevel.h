/*
 * Orders log severities by number, so a threshold can be compared directly.
 */
#pragma once

namespace Quern {

enum class LogLevel { All = 0, Trace = 1, Debug = 2, Info = 3, Warning = 4, Error = 5 };

} // namespace Quern
