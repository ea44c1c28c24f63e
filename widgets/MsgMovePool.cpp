#include "widgets/MsgMovePool.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void MsgMovePool::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<MsgMovePool>("MsgMovePool");
}

} // namespace Quern::UI
