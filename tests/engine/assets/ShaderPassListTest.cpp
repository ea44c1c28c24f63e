/*
 * `ShaderPassList::Read` turns a JSON array into passes, keeping their order, and these tests pin
 * both its results and its error texts. A bare string gives a pass with just a name, and an object
 * may point to shader files or carry the sources itself. Malformed input must throw with a message
 * that gives the zero-based position of the pass and the field at fault.
 */
#include "engine/assets/ShaderPassList.h"

#include <gtest/gtest.h>

using Engine::ShaderPassList;

namespace {

TEST(ShaderPassListTest, ReadsNamesFilesSourcesAndState) {
    const auto passes = ShaderPassList::Read(nlohmann::json::parse(R"([
        "Copy",
        {"name": "Base", "vertex": "Base.vert", "fragment": "Base.frag", "cull": "off"},
        {"name": "Packed", "vertexSource": "v", "fragmentSource": "f", "blend": "additive", "zwrite": false,
         "ztest": "always"}])"));
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].name, "Copy");
    EXPECT_TRUE(passes[0].program.vertex.empty());
    EXPECT_EQ(passes[1].vertexFile, "Base.vert");
    EXPECT_EQ(passes[1].fragmentFile, "Base.frag");
    EXPECT_EQ(passes[1].program.cull, "off");
    // An unstated `zwrite` reads as -1, which keeps it apart from an explicit false, read as 0 in
    // the third pass.
    EXPECT_EQ(passes[1].program.zwrite, -1);
    EXPECT_EQ(passes[2].program.vertex, "v");
    EXPECT_EQ(passes[2].program.blend, "additive");
    EXPECT_EQ(passes[2].program.zwrite, 0);
    EXPECT_EQ(passes[2].program.ztest, "always");
    // `nullptr` becomes a JSON null, which counts as no passes, whereas an object in place of the
    // array is refused in the test below.
    EXPECT_TRUE(ShaderPassList::Read(nullptr).empty());
}

TEST(ShaderPassListTest, RefusesMalformedDeclarationsNamingThePassAndField) {
    const struct {
        const char* passes;
        const char* message;
    } cases[] = {
        {R"({"name": "Base"})", "\"passes\" is not an array"},
        {R"(["Copy", 3])", "pass 1 is neither a name nor an object"},
        {R"([{"name": 7}])", "pass 0 \"name\" is not a string"},
        {R"([{"vertex": ["a"]}])", "pass 0 \"vertex\" is not a string"},
        {R"([{"blend": "multiply"}])", "pass 0 \"blend\" has no value \"multiply\""},
        {R"([{"ztest": "sometimes"}])", "pass 0 \"ztest\" has no value \"sometimes\""},
        {R"([{"zwrite": 1}])", "pass 0 \"zwrite\" is not true or false"},
        {R"([{"fragment": "a.frag", "fragmentSource": "void main() {}"}])",
         "pass 0 \"fragment\" names a file and carries a source"},
    };
    for (const auto& c : cases) {
        try {
            ShaderPassList::Read(nlohmann::json::parse(c.passes));
            // Reaching this line means nothing was thrown. The explicit try block is there because
            // the message has to be compared too.
            ADD_FAILURE() << c.passes << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.passes;
        }
    }
}

} // namespace
