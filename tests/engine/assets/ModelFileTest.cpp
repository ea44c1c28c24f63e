/*
 * A small valid model is parsed once to show that its indices come through unchanged, then damaged
 * one value at a time through JSON pointers. Each damaged copy must make `ModelFile::Parse` throw
 * a `std::runtime_error` instead of rounding, wrapping or converting the value.
 */
#include "engine/assets/ModelFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using nlohmann::json;

// A model of one mesh with three vertices and one triangle.
json Triangle() {
    return json::parse(R"({"tree": {"name": "Root"}, "meshes": [{"name": "Tri", "vertexCount": 3,
        "bounds": {"center": [0, 0, 0], "size": [1, 1, 0]},
        "geometry": {"positions": [0, 0, 0, 1, 0, 0, 0, 1, 0], "triangles": [[0, 1, 2]]}}]})");
}

TEST(ModelFileTest, CountsAndIndicesMustBeWholeNumbersInRange) {
    const Engine::ModelFile model = Engine::ModelFile::Parse(Triangle());
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.meshes[0].triangles, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}}));

    const struct {
        const char* name;
        // The values aim at silent conversions: 4294967296 is 2^32 and would become 0 if cut to 32
        // bits, and 1e20 exceeds even an unsigned 64-bit integer.
        json::json_pointer at;
        json value;
    } cases[] = {
        {"a negative fractional index", json::json_pointer("/meshes/0/geometry/triangles/0/1"), -1.0},
        {"a fractional index", json::json_pointer("/meshes/0/geometry/triangles/0/1"), 0.5},
        {"an index past every integer", json::json_pointer("/meshes/0/geometry/triangles/0/1"), 1e20},
        {"a fractional vertex count", json::json_pointer("/meshes/0/vertexCount"), 2.5},
        {"a vertex count past int", json::json_pointer("/meshes/0/vertexCount"), 4294967296LL},
        {"a text sub-mesh count", json::json_pointer("/meshes/0/subMeshCount"), "1"},
    };
    for (const auto& c : cases) {
        json j = Triangle();
        // Indexing by pointer adds a missing member, which is how `subMeshCount`, absent from
        // `Triangle`, gets into the mesh.
        j[c.at] = c.value;
        EXPECT_THROW(Engine::ModelFile::Parse(j), std::runtime_error) << c.name;
    }
}

} // namespace
