#pragma once

namespace Quern {

// Registers the template fields of every component of the world subsystem, as the registry reads them for
// templates and scripts, after those of what lies below it.
class WorldComponentFields {
public:
    static void Register();
};

} // namespace Quern
