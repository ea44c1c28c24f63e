/*
 * Declares a distinct type that inherits everything from Log and adds nothing.
 */
#pragma once

#include "foundation/Log.h"

namespace Quern {

class Logger : public Log {};

} // namespace Quern
