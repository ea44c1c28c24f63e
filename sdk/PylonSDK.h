#pragma once

// Facade of the publishing partner's channel SDK.
class PylonSDK {
public:
    // Creates the facade when needed and initialises the channel bridge once.
    static void InitSDK();
    static bool IsInitialized() { return initialized; }
    static void ResetForTests() { initialized = false; }

private:
    static inline bool initialized = false;
};
