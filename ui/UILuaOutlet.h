#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quernkit {

// Named objects a template lists for its script; nothing reads them.
class UILuaOutlet : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UILuaOutlet"; }

    struct OutletInfo {
        std::string Name;
        std::string ComponentType;
        Engine::Ref<Engine::Object> Object;
    };

    std::vector<OutletInfo> OutletInfos;

    // Registers the type, so that templates carrying it load; the records are not stored.
    static void RegisterFields();
};

} // namespace Quernkit
