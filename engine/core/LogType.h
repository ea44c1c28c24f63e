#pragma once

namespace Engine {

// Kind of a log message; the numbers are the usual engine's.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

} // namespace Engine
