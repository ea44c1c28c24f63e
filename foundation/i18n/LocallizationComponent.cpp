/*
 * Calls the virtual CheckLocallization on Awake, so subclasses override that hook.
 */
#include "foundation/i18n/LocallizationComponent.h"

void LocallizationComponent::Awake() {
    CheckLocallization();
}
