#include "widgets/NumberKeyboard.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void NumberKeyboard::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<NumberKeyboard>("NumberKeyboard");
}

} // namespace Quern::UI
