#include "engine/core/ResetRegistry.h"

#include <gtest/gtest.h>
#include <string>

// Registrations outlive the test: the names are the test's own, and their resets harmless.
TEST(ResetRegistryTest, EachPhaseRunsItsNamesOnceInRegistrationOrderAndALaterAddReplaces) {
    using Engine::ResetPhase;
    using Engine::ResetRegistry;
    std::string calls;
    ResetRegistry::Add("ResetRegistryTest.a", [&calls] { calls += "a"; });
    ResetRegistry::Add("ResetRegistryTest.b", [&calls] { calls += "b"; });
    ResetRegistry::Add(
        "ResetRegistryTest.c", [&calls] { calls += "c"; }, ResetPhase::BeforeScriptClose);
    ResetRegistry::Add("ResetRegistryTest.a", [&calls] { calls += "A"; });
    ResetRegistry::ResetAll();
    EXPECT_EQ(calls, "cAb");

    calls.clear();
    ResetRegistry::Reset(ResetPhase::BeforeScriptClose);
    EXPECT_EQ(calls, "c");
    // A later registration may move a name to the other phase.
    ResetRegistry::Add(
        "ResetRegistryTest.b", [&calls] { calls += "B"; }, ResetPhase::BeforeScriptClose);
    calls.clear();
    ResetRegistry::Reset(ResetPhase::BeforeScriptClose);
    EXPECT_EQ(calls, "Bc");

    for (const char* name : {"ResetRegistryTest.a", "ResetRegistryTest.b", "ResetRegistryTest.c"}) {
        ResetRegistry::Add(name, [] {});
    }
}
