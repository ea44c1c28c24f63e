#pragma once

// The registrations a suite's fixtures apply: those of the suite's own subsystem with what lies below it,
// named by the build for the system suites; the whole binding registry for the suites above them.
#ifdef SALTMARCH_SUITE_BINDINGS
#include SALTMARCH_SUITE_BINDINGS_HEADER
#include SALTMARCH_SUITE_FIELDS_HEADER
using SuiteBindings = SALTMARCH_SUITE_BINDINGS;
using SuiteFields = SALTMARCH_SUITE_FIELDS;
#else
#include "bindings/LuaBinder.h"
#include "world/WorldComponentFields.h"
using SuiteBindings = LuaBinder;
using SuiteFields = Quern::WorldComponentFields;
#endif
