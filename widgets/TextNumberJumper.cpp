#include "widgets/TextNumberJumper.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void TextNumberJumper::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<TextNumberJumper>("TextNumberJumper");
}

} // namespace Quern::UI
