/*
 * Covers small helpers that share no state with each other: MD5 digests, shader lookup, asset
 * prefix stripping, text to number conversion and the check on loader URLs. The cases mostly fix
 * what happens at the edges, such as empty input, missing files and values out of range.
 */
#include "engine/assets/Shader.h"
#include "foundation/EngineUtils.h"
#include "foundation/QuernExtensions.h"
#include "foundation/loaders/ContentUrl.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

class ToolsTest : public PackageFixture {};

TEST_F(ToolsTest, Md5OfFilesAndStreams) {
    WriteText(root / "abc.txt", "abc");
    EXPECT_EQ(Quern::QTool::MD5_File((root / "abc.txt").string()), "900150983cd24fb0d6963f7d28e17f72");
    std::istringstream empty;
    // This is the MD5 of zero bytes: an empty stream is valid input, whereas a missing file
    // throws.
    EXPECT_EQ(Quern::QTool::MD5_Stream(empty), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_THROW(Quern::QTool::MD5_File((root / "none").string()), std::runtime_error);
}

TEST_F(ToolsTest, FindShaderRemembersMisses) {
    EXPECT_EQ(Quern::QTool::FindShader("Nope"), nullptr);
    // The repeated call checks that a name already known to be missing still gives null.
    EXPECT_EQ(Quern::QTool::FindShader("Nope"), nullptr);
    ASSERT_NE(Quern::QTool::FindShader("Diffuse"), nullptr);
    EXPECT_EQ(Quern::QTool::FindShader("Diffuse")->Name(), "Diffuse");
}

TEST_F(ToolsTest, PrefixStrippingAndNumbers) {
    // The longer prefix has to be tried first; stripping just "Assets/" would leave
    // "BundleResources/Misc/R.prefab".
    EXPECT_EQ(EngineUtils::StripAssetPrefixForBundle("Assets/BundleResources/Misc/R.prefab"),
              "Misc/R.prefab");
    EXPECT_EQ(EngineUtils::StripAssetPrefixForBundle("Assets/ui/a.png"), "ui/a.png");
    EXPECT_EQ(EngineUtils::StripAssetPrefixForBundle("Other/x"), "Other/x");
    // Empty text counts as zero and surrounding blanks are ignored, but trailing characters as in
    // "1x" throw. So does 300, since a byte ends at 255.
    EXPECT_FLOAT_EQ(Quern::QuernExtensions::ToFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(Quern::QuernExtensions::ToFloat(" 2.5 "), 2.5f);
    EXPECT_EQ(Quern::QuernExtensions::ToInt32("-7"), -7);
    EXPECT_THROW(Quern::QuernExtensions::ToFloat("1x"), std::invalid_argument);
    EXPECT_THROW(Quern::QuernExtensions::ToByte("300"), std::invalid_argument);
}

} // namespace

TEST(ContentUrlTest, AcceptsLooseRelativeUrlsAndRefusesEscapes) {
    // An empty result means accepted. "a..b/c" passes because its dots are only part of a segment
    // name.
    for (const char* ok : {"", "ui/panel.prefab.q", "ui\\panel.prefab.q", "./ui//panel", "a..b/c", "."}) {
        EXPECT_EQ(Quern::ContentUrl::Check(ok), "") << ok;
    }
    const struct {
        const char* url;
        const char* reason;
    } refused[] = {{"/etc/passwd", "absolute path"}, {"\\share\\x", "absolute path"},
                   {"c:/x", "absolute path"},        {"../x", "'..' segment"},
                   {"ui/../../x", "'..' segment"},   {"ui\\..\\x", "'..' segment"}};
    for (const auto& c : refused) {
        EXPECT_EQ(Quern::ContentUrl::Check(c.url),
                  "loader url outside the content folder: '" + std::string(c.url) + "' (" + c.reason + ")");
    }
}
