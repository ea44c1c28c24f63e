/*
 * Exposes the QualityProfileId enumeration to scripts. The numbers come from the C++ enumerators,
 * so renumbering carries over, while a new enumerator needs its own line here.
 */
#include "scripthost/QualityProfileIdWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "foundation/settings/QualityProfileId.h"

void QualityProfileIdWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginEnum<QualityProfileId>("QualityProfileId");
    r.EnumValue("World", static_cast<int>(QualityProfileId::World));
    r.EnumValue("Town", static_cast<int>(QualityProfileId::Town));
    r.EnumValue("Battle", static_cast<int>(QualityProfileId::Battle));
    r.EnumValue("Pub", static_cast<int>(QualityProfileId::Pub));
    r.EndEnum();
}
