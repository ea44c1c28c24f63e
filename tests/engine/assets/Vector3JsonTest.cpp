/*
 * Runs a table of JSON texts through four ways of reading a vector and requires them to agree:
 * `Read` gives an optional, `Require` and `get<Vector3>` throw, and `Find` looks under a key and
 * falls back. A second test checks the wording of the exception that `Require` throws.
 */
#include "engine/assets/Vector3Json.h"

#include "engine/assets/VectorJson.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::Vector3;
using Engine::Vector3Json;

struct Case {
    std::string json;
    // Empty means the text must be refused.
    std::optional<Vector3> read;
};

} // namespace

// One rule for every stored 3-vector: an array of exactly three numbers. Placements fall back, stored
// fields are refused with a JSON type error (which the template loader reports), and a field read through
// the JSON conversion (`get<Vector3>`) follows the same rule.
TEST(Vector3JsonTest, OnlyAnArrayOfThreeNumbersIsAVector) {
    // Differs from the vectors in the table, so a returned fallback cannot pass for a value that
    // was read.
    const Vector3 fallback{7, 8, 9};
    for (const auto& c : std::vector<Case>{
             {"[1, 2, 3]", Vector3{1, 2, 3}},
             {"[-1.5, 0, 2e3]", Vector3{-1.5f, 0, 2000}},
             {R"({"x": 1, "y": 2, "z": 3})", std::nullopt},
             {R"({"x": 1, "y": 2})", std::nullopt},
             {"[1, 2]", std::nullopt},
             {"[]", std::nullopt},
             {"[1, 2, 3, 4]", std::nullopt},
             {R"(["1", 2, 3])", std::nullopt},
             {"[true, 0, 0]", std::nullopt},
             {"[1, null, 3]", std::nullopt},
             {"[[1], 2, 3]", std::nullopt},
             {R"([1, 2, {"z": 3}])", std::nullopt},
             {"3", std::nullopt},
             {R"("1, 2, 3")", std::nullopt},
             {"null", std::nullopt},
         }) {
        const auto v = nlohmann::json::parse(c.json);
        const auto read = Vector3Json::Read(v);
        // Stops the test on a mismatch, because `*read` below is undefined when the optional is
        // empty.
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.json;
        // The braces build an object, `{"p": v}`, so `Find` meets the same value as a member.
        const auto node = nlohmann::json{{"p", v}};
        if (c.read) {
            EXPECT_EQ(*read, *c.read) << c.json;
            EXPECT_EQ(Vector3Json::Require(v), *c.read) << c.json;
            EXPECT_EQ(v.get<Vector3>(), *c.read) << c.json;
            EXPECT_EQ(Vector3Json::Find(node, "p", fallback), *c.read) << c.json;
        } else {
            EXPECT_THROW(Vector3Json::Require(v), nlohmann::json::type_error) << c.json;
            EXPECT_THROW(v.get<Vector3>(), nlohmann::json::type_error) << c.json;
            EXPECT_EQ(Vector3Json::Find(node, "p", fallback), fallback) << c.json;
        }
    }
    // `Find` also falls back when there is no vector to look at: the key is absent, the root is an
    // array, or the root is null.
    EXPECT_EQ(Vector3Json::Find(nlohmann::json{{"q", {1, 2, 3}}}, "p", fallback), fallback);
    EXPECT_EQ(Vector3Json::Find(nlohmann::json::array({1, 2, 3}), "p", fallback), fallback);
    EXPECT_EQ(Vector3Json::Find(nullptr, "p", fallback), fallback);
}

TEST(Vector3JsonTest, ARefusalNamesTheShapeFound) {
    // Returns the message of the type error, or "accepted" if nothing was thrown, so a wrongly
    // accepted value fails the searches below. Another exception type is not caught here and fails
    // the test.
    const auto what = [](const char* json) {
        try {
            Vector3Json::Require(nlohmann::json::parse(json));
        } catch (const nlohmann::json::type_error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_NE(what("[1, 2]").find("but is an array of 2 elements"), std::string::npos) << what("[1, 2]");
    EXPECT_NE(what(R"([1, "2", 3])").find("but is an array holding a non-number"), std::string::npos);
    EXPECT_NE(what(R"({"x": 1})").find("but is object"), std::string::npos);
}
