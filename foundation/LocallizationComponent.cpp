/*
 * Calls CheckLocallization() when the engine wakes the component, and does nothing else.
 */
#include "foundation/LocallizationComponent.h"

void LocallizationComponent::Awake() {
    CheckLocallization();
}
