#include "engine/core/ResetRegistry.h"

#include <gtest/gtest.h>
#include <string>

// Registrations outlive the test: the names are the test's own, and their resets harmless.
TEST(ResetRegistryTest, ResetAllRunsEachNameOnceInRegistrationOrderAndALaterAddReplaces) {
    std::string calls;
    Engine::ResetRegistry::Add("ResetRegistryTest.a", [&calls] { calls += "a"; });
    Engine::ResetRegistry::Add("ResetRegistryTest.b", [&calls] { calls += "b"; });
    Engine::ResetRegistry::Add("ResetRegistryTest.a", [&calls] { calls += "A"; });
    Engine::ResetRegistry::ResetAll();
    EXPECT_EQ(calls, "Ab");
    Engine::ResetRegistry::Add("ResetRegistryTest.a", [] {});
    Engine::ResetRegistry::Add("ResetRegistryTest.b", [] {});
}
