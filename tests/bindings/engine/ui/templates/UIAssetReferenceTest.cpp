/*
 * Follows asset references from a template through the packer and the loader to live UI
 * components. The first test checks the bundle dependencies the packer recorded, then the sprite,
 * material, texture and font that the loaded panel and its clone show. The second covers
 * references that cannot be resolved, once while packing and once while loading. Both start from a
 * private copy of the content, which they may edit, and both need the package finished before the
 * resource module is created.
 */
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "foundation/loaders/LoaderObject.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Quern::LoaderFactory;
using Quern::LoaderMode;

// An absolute system path: the font has to be installed on the machine, because copying a file
// that does not exist throws and SetUp fails.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// This folder's asset-reference content (an atlas with sprites, a material, a panel template naming them)
// plus a font, copied to a source folder of its own.
class UIAssetReferenceTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        source = root / "source";
        fs::copy(fs::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "ui" / "templates" / "fixtures" /
                     "assetrefs",
                 source, fs::copy_options::recursive);
        // Copying a single file does not create its parent folders, so the font folder is made
        // first.
        fs::create_directories(source / "assets" / "ui" / "fonts");
        fs::copy_file(kFontFile, source / "assets" / "ui" / "fonts" / "DejaVuSans.ttf");
    }

    // Where the packer puts the Linux bundles. The tests use it to open the manifest and to
    // replace one bundle by hand.
    fs::path BundleDir() const { return root / "package" / "StreamingAssets" / "bundles" / "Linux"; }

    static GameObject& Child(GameObject& go, int index) {
        return go.GetTransform().GetChild(index).GetGameObject();
    }

    fs::path source;
};

TEST_F(UIAssetReferenceTest, PackedPanelShowsTheAtlasSpriteAndItsOtherAssets) {
    ASSERT_EQ(RunPacker(source, root / "package"), 0);
    // The packer makes the panel's bundle depend on every bundle holding an asset it names.
    auto* manifestBundle = Engine::AssetBundle::LoadFromFile((BundleDir() / "linux").string());
    ASSERT_NE(manifestBundle, nullptr);
    auto* manifest =
        manifestBundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
    ASSERT_NE(manifest, nullptr);
    auto deps = manifest->GetDirectDependencies("ui/iconpanel.prefab.q");
    // Sorted so that the comparison does not depend on the order in which the manifest lists the
    // dependencies.
    std::ranges::sort(deps);
    EXPECT_EQ(deps, (std::vector<std::string>{"ui/atlas/icons.png.q", "ui/fonts/dejavusans.ttf.q",
                                              "ui/mats/tint.mat.q"}));
    // The dependency list is a value of its own, and the manifest pointer is not used after its
    // bundle is unloaded.
    manifestBundle->Unload(true);

    Quern::QResourceModule::CreateQResourceModule();
    auto loader = LoaderFactory::LoadObject("ui/iconpanel.prefab", LoaderMode::Sync);
    ASSERT_TRUE(loader->IsSuccess());
    GameObject* clone = loader->GetClone();
    ASSERT_NE(clone, nullptr);
    // The loaded object and its clone must both resolve their references, so the same checks run
    // on each.
    for (GameObject* panel : {loader->Asset(), clone}) {
        SCOPED_TRACE(panel == clone ? "clone" : "instance");
        auto* image = Child(*panel, 0).GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        Engine::Sprite* sprite = image->GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Name(), "frame");
        EXPECT_EQ(sprite->border, (std::array<float, 4>{4, 6, 8, 10}));
        ASSERT_NE(sprite->texture.Get(), nullptr);
        EXPECT_EQ(sprite->texture->Width(), 64);
        // The values are left, bottom, right and top as fractions of the texture. In a texture 64
        // pixels wide, 0.5 to 1 covers pixels 32 to 64, the right half, over the full height.
        EXPECT_EQ(sprite->OuterUV(), (std::array<float, 4>{0.5f, 0, 1, 1}));
        // 32 pixels at 200 pixels per unit on a canvas of 100.
        EXPECT_FLOAT_EQ(image->PreferredWidth(), 16);
        // Addresses are compared, so the image has to draw with the sprite's own texture and not
        // with an equal one.
        EXPECT_EQ(&image->MainTexture(), sprite->texture.Get());

        Engine::Material& material = image->GetMaterial();
        // The loaded material is named after its source file, extension included.
        EXPECT_EQ(material.Name(), "Tint.mat");
        ASSERT_NE(material.GetShader(), nullptr);
        EXPECT_EQ(material.GetShader()->Name(), "UI/Default");
        EXPECT_TRUE(material.IsKeywordEnabled("TINTED"));
        EXPECT_FLOAT_EQ(material.GetColor("_Color").g, 0.5f);

        auto* raw = Child(*panel, 1).GetComponent<Engine::RawImage>();
        ASSERT_NE(raw, nullptr);
        // The raw image refers to the atlas as a plain texture, the image to a sprite in it. Both
        // must end at one texture object.
        EXPECT_EQ(raw->GetTexture(), sprite->texture.Get());

        auto* text = Child(*panel, 2).GetComponent<Engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->GetFont(), nullptr);
        EXPECT_EQ(text->GetFont()->FamilyName(), "DejaVu Sans");
    }
    // The mesh is read after a frame, which gives the canvas the chance to build it.
    Engine::PlayerLoop::RunFrame();
    // Sliced: nine quads, the corners cut at the sprite's border.
    auto* image = Child(*clone, 0).GetComponent<Engine::Image>();
    // Nine quads with four vertices each make 36; a plain, unsliced image would have 4.
    EXPECT_EQ(image->Mesh().CurrentVertCount(), 36);
}

TEST_F(UIAssetReferenceTest, ReferencesToMissingAssetsFail) {
    // At pack time, a template naming an asset the source lacks is refused.
    WriteText(source / "assets" / "ui" / "Broken.prefab",
              R"({"name": "Broken", "components": [{"type": "Image", "fields":)"
              R"( {"sprite": {"asset": "ui/atlas/Missing.png", "subAsset": "x"}}}]})");
    // The packer returns 0 on success elsewhere in these tests; 1 is its refusal.
    EXPECT_EQ(RunPacker(source, root / "package"), 1);
    // Removed so that the next packer run does not stop at the same template.
    fs::remove(source / "assets" / "ui" / "Broken.prefab");

    // At load time, a sub-asset that a later atlas no longer has (the atlas patched on its own) leaves the
    // reference empty, with a warning.
    const fs::path sprites = source / "assets" / "ui" / "atlas" / "Icons.png.sprites.json";
    // Rewrites the atlas description with the sprites star and frame plus whatever is passed in.
    // The extra text is spliced in after the last entry, so it has to begin with a comma; an empty
    // string leaves the two sprites alone.
    const auto atlas = [&](const std::string& extra) {
        WriteText(sprites, R"({"sprites": [{"name": "star", "rect": [0, 0, 32, 32]},)"
                           R"( {"name": "frame", "rect": [32, 0, 32, 32], "border": [4, 6, 8, 10]})" +
                               extra + "]}");
    };
    atlas(R"(, {"name": "gone", "rect": [0, 0, 16, 16]})");
    WriteText(source / "assets" / "ui" / "Stale.prefab",
              R"({"name": "Stale", "components": [{"type": "Image", "fields":)"
              R"( {"sprite": {"asset": "ui/atlas/Icons.png", "subAsset": "gone"}}}]})");
    // The first package is consistent: the stale template names the sprite "gone", and the atlas
    // still has it.
    ASSERT_EQ(RunPacker(source, root / "package"), 0);
    atlas("");
    // The second pack is made from an atlas without that sprite, so the template naming it leaves
    // the source as well.
    fs::remove(source / "assets" / "ui" / "Stale.prefab");
    ASSERT_EQ(RunPacker(source, root / "patched"), 0);
    // Only the atlas bundle is taken from the second pack. The template's bundle stays from the
    // first, which leaves its reference pointing at a sprite that has disappeared.
    fs::copy_file(root / "patched" / "StreamingAssets" / "bundles" / "Linux" / "ui" / "atlas" / "icons.png.q",
                  BundleDir() / "ui" / "atlas" / "icons.png.q", fs::copy_options::overwrite_existing);
    Quern::QResourceModule::CreateQResourceModule();
    // Capturing starts before the load because the message is written while the reference is being
    // resolved.
    LogCapture log;
    auto loader = LoaderFactory::LoadObject("ui/stale.prefab", LoaderMode::Sync);
    // The load as a whole still succeeds; the loss is confined to the image's sprite, which is
    // null below.
    ASSERT_TRUE(loader->IsSuccess());
    auto* image = loader->Asset()->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), nullptr);
    const auto entries = log.Take();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const LogCapture::Entry& e) {
        return e.message.find("ui/atlas/Icons.png has no sub-asset gone") != std::string::npos;
    }));
}

} // namespace
