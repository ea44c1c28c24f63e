#include "foundation/FoundationComponentFields.h"

#include "foundation/i18n/LocallizationText.h"

namespace Quern {

void FoundationComponentFields::Register() {
    LocallizationText::RegisterFields();
}

} // namespace Quern
