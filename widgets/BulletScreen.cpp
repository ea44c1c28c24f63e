#include "widgets/BulletScreen.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace BrixFramework {

void BulletScreen::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<BulletScreen>("BulletScreen");
}

} // namespace BrixFramework
