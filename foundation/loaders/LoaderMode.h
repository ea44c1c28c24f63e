#pragma once

namespace Quern {

enum class LoaderMode { Async = 0, Sync = 1 };

} // namespace Quern
