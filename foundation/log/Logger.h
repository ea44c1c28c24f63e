/*
 * Gives Log a second name that shares its static state.
 */
#pragma once

#include "foundation/log/Log.h"

namespace Quern {

class Logger : public Log {};

} // namespace Quern
