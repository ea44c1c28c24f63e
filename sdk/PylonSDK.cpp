/*
 * Sets the flag that IsInitialized reports; repeated calls change nothing further.
 */
#include "sdk/PylonSDK.h"

void PylonSDK::InitSDK() {
    initialized = true;
}
