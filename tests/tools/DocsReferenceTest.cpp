/*
 * Compares the generated parts of two documentation pages with what the generators produce now,
 * then tests on a small text how such a part is found and replaced between its marker comments.
 * The docs are read from the source tree, so the first test fails until the pages there are
 * written anew.
 */
#include "tools/docs/ComponentReference.h"
#include "tools/docs/GeneratedPart.h"
#include "tools/docs/ScriptReference.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened reads as an empty string, which holds no marker to find.
std::string Doc(const std::string& name) {
    std::ifstream in(std::string(SALTMARCH_TEST_DIR) + "/../docs/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The generated parts of the docs are what the registries hold now: a binding or a component field added
// without `saltmarch-docs --update docs` fails here.
TEST(DocsReferenceTest, TheGeneratedPartsMatchTheRegistries) {
    const auto scripting = Tools::GeneratedPart::Find(Doc("scripting.md"), "script API");
    ASSERT_TRUE(scripting.has_value());
    const std::string api = Tools::ScriptReference::Generate();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long texts.
    EXPECT_TRUE(*scripting == api) << "docs/scripting.md is out of date: run saltmarch-docs --update docs";
    // Equality alone would also hold if the page and the generator were both empty, so a few known
    // entries are looked for as well.
    EXPECT_NE(api.find("### Module `Quern.UI`"), std::string::npos);
    EXPECT_NE(api.find("QualityProfileId`: enumeration"), std::string::npos);
    EXPECT_NE(api.find("`Battle` = 2"), std::string::npos);
    EXPECT_NE(api.find("`DoFile` (1)"), std::string::npos);

    const auto templates = Tools::GeneratedPart::Find(Doc("templates.md"), "component types");
    ASSERT_TRUE(templates.has_value());
    const std::string components = Tools::ComponentReference::Generate();
    EXPECT_TRUE(*templates == components)
        << "docs/templates.md is out of date: run saltmarch-docs --update docs";
    EXPECT_NE(components.find("| `Button` | "), std::string::npos);
}

TEST(DocsReferenceTest, APartIsReplacedBetweenItsMarkersOnly) {
    const std::string doc = "a\n<!-- generated: x -->\nold\n<!-- end of generated part -->\nb\n";
    // The part found includes its last line break but neither marker, so replacement text must
    // bring its own line break.
    EXPECT_EQ(Tools::GeneratedPart::Find(doc, "x"), "old\n");
    EXPECT_EQ(Tools::GeneratedPart::Replace(doc, "x", "new\n"),
              "a\n<!-- generated: x -->\nnew\n<!-- end of generated part -->\nb\n");
    EXPECT_FALSE(Tools::GeneratedPart::Find(doc, "y").has_value());
}
