#pragma once

namespace Quern {

// Registers the template fields of every component of the foundation, as the registry reads them for
// templates and scripts, after the engine's and the kits'.
class FoundationComponentFields {
public:
    static void Register();
};

} // namespace Quern
