/*
 * Checks that image and text widgets under a marked canvas draw with one material, so that they
 * can be batched. Asking a widget for its material finds the marker above it, writes the widget's
 * texture into the marker's material and returns that material. As the texture slots are shared
 * state, what they hold depends on which widget was asked last. The vertices carry a second
 * coordinate that tells image from text. Build must run before a test touches the canvas, the
 * marker or the widgets.
 */
#include "ui/BatchCanvas.h"

#include "engine/assets/Font.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "support/BoundLuaState.h"
#include "support/UIFixture.h"
#include "ui/BatchImage.h"
#include "ui/BatchText.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Engine::AdditionalCanvasShaderChannels;
using Quern::UI::BatchCanvas;
using Quern::UI::BatchImage;
using Quern::UI::BatchText;

// The font has to be installed at this path. If it is missing, the stream yields no bytes and the
// decoder gets an empty buffer.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A canvas marked for batching holding an image with a sprite, an image without one and a text; a second
// canvas without a marker.
class BatchCanvasTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        std::ifstream in(kFontFile, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        font = Engine::Font::Decode(bytes);
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a font.
        ASSERT_NE(font, nullptr);
        texture = std::make_shared<Engine::Texture2D>(8, 8);
        sprite = std::make_shared<Engine::Sprite>();
        // The sprite gets a raw pointer; the fixture's shared pointer keeps the texture alive.
        sprite->texture = texture.get();
        sprite->rect = {0, 0, 8, 8};
        plain = &MakeRect("Plain").GetGameObject().AddComponent<Engine::Canvas>();
    }

    // Builds the marked canvas; `channels` are set on it before the marker arrives.
    void Build(int channels) {
        Engine::RectTransform& root = MakeRect("Batched");
        canvas = &root.GetGameObject().AddComponent<Engine::Canvas>();
        // Set before the marker is added, so that a channel which appears afterwards can only be
        // the marker's doing.
        canvas->additionalShaderChannels = channels;
        marker = &root.GetGameObject().AddComponent<BatchCanvas>();
        pictured = &Widget<BatchImage>("Pictured", root);
        pictured->SetSprite(sprite.get());
        bare = &Widget<BatchImage>("Bare", root);
        label = &Widget<BatchText>("Label", root);
        label->SetFont(font.get());
        label->SetText("Hi");
    }

    template <class W> static W& Widget(const char* name, Engine::RectTransform& parent) {
        Engine::RectTransform& rt = MakeRect(name, &parent);
        rt.SetSizeDelta({100, 40});
        return rt.GetGameObject().AddComponent<W>();
    }

    // Marks the vertices dirty first, so that Rebuild makes the mesh anew for the widget's present
    // parent and does not leave an earlier one in place.
    static std::vector<Engine::Vector2> Uv1(Engine::Graphic& g) {
        g.SetVerticesDirty();
        g.Rebuild();
        std::vector<Engine::Vector2> out;
        for (const Engine::UIVertex& v : g.Mesh().Vertices()) {
            out.push_back(v.uv1);
        }
        return out;
    }

    // These own the assets; the widgets are given raw pointers to them, so they have to last as
    // long as the scene objects.
    std::shared_ptr<Engine::Font> font;
    std::shared_ptr<Engine::Texture2D> texture;
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Canvas* plain = nullptr;
    Engine::Canvas* canvas = nullptr;
    BatchCanvas* marker = nullptr;
    BatchImage* pictured = nullptr;
    BatchImage* bare = nullptr;
    BatchText* label = nullptr;
};

TEST_F(BatchCanvasTest, WidgetsUnderAMarkerShareItsMaterialAndTellTheirTextureByTheSecondCoordinate) {
    auto shader = std::make_shared<Engine::Shader>();
    // The name is set before registering, since it is what identifies the batch shader.
    // Registering comes before Build, so the marker finds it at its first query.
    shader->SetName(BatchCanvas::BatchShaderName);
    shader->properties = {"_ImageTex", "_TextTex"};
    Engine::Shader::Register(*shader);
    Build(static_cast<int>(AdditionalCanvasShaderChannels::Normal));

    Engine::Material& shared = marker->GetMaterial();
    EXPECT_EQ(shared.GetShader(), shader.get());
    EXPECT_NE(&shared, &BatchCanvas::DefaultBatchMaterial()) << "the marker's own copy";
    // The query itself fills the texture slot, so each texture check has to follow the query of
    // its own widget. Asking `bare` next overwrites the same slot with white.
    EXPECT_EQ(&pictured->GetMaterial(), &shared);
    EXPECT_EQ(shared.GetTexture("_ImageTex"), texture.get());
    EXPECT_EQ(&bare->GetMaterial(), &shared);
    EXPECT_EQ(shared.GetTexture("_ImageTex"), &Engine::Graphic::WhiteTexture()) << "no sprite: white";
    EXPECT_EQ(&label->GetMaterial(), &shared);
    // Text has a slot of its own, so a font texture and an image texture can be set side by side.
    EXPECT_EQ(shared.GetTexture("_TextTex"), &label->Face()->Texture());
    for (Engine::Graphic* g : std::initializer_list<Engine::Graphic*>{pictured, bare, label}) {
        // All three report the same main texture, because differing ones would keep them from
        // sharing a batch.
        EXPECT_EQ(&g->MainTexture(), &Engine::Graphic::WhiteTexture()) << g->GetGameObject().Name();
    }

    const auto imageMarks = Uv1(*pictured);
    const auto textMarks = Uv1(*label);
    // Four vertices make one quad: one for the image, and one for each letter of "Hi". Images
    // carry (0, 0) and texts (1, 1).
    ASSERT_EQ(imageMarks.size(), 4u);
    ASSERT_EQ(textMarks.size(), 8u) << "two glyph quads";
    for (Engine::Vector2 uv : imageMarks) {
        EXPECT_EQ(uv, (Engine::Vector2{0, 0}));
    }
    for (Engine::Vector2 uv : textMarks) {
        EXPECT_EQ(uv, (Engine::Vector2{1, 1}));
    }
    EXPECT_TRUE(Uv1(*marker).empty()) << "the marker draws nothing";
    EXPECT_FALSE(marker->Raycast({960, 540}, nullptr)) << "nor takes touches";

    // Moved out from under the marker, a widget is plain again at its next query.
    pictured->GetTransform().SetParent(&plain->GetTransform(), false);
    // No notice is sent to the widget here; the query looks at the present parents, finds no
    // marker and falls back to the default material.
    EXPECT_EQ(&pictured->GetMaterial(), &Engine::Graphic::DefaultGraphicMaterial());
    EXPECT_EQ(&pictured->MainTexture(), texture.get());
    label->GetTransform().SetParent(&plain->GetTransform(), false);
    EXPECT_EQ(&label->MainTexture(), &label->Face()->Texture());

    // The marker's material dies with it.
    Engine::Ref<Engine::Material> own(&shared);
    // From here on `shared` and `marker` dangle; the Ref taken before is the one way left to see
    // that the material is gone.
    Engine::Object::DestroyImmediate(marker);
    EXPECT_EQ(own.Get(), nullptr);
}

TEST_F(BatchCanvasTest,
       WithoutTheBatchShaderMarkersCopyTheDefaultUIMaterialUntilItArrivesAndTheChannelFollowsTheMarker) {
    const int normal = static_cast<int>(AdditionalCanvasShaderChannels::Normal);
    const int uv1 = static_cast<int>(AdditionalCanvasShaderChannels::TexCoord1);
    Build(normal);
    EXPECT_EQ(marker->GetMaterial().GetShader(), Engine::Graphic::DefaultGraphicMaterial().GetShader());
    // Read from the copy to show that property values come over with the shader; 255 sets all
    // eight bits of the mask.
    EXPECT_EQ(marker->GetMaterial().GetInt("_StencilReadMask"), 255);
    EXPECT_EQ(&pictured->GetMaterial(), &marker->GetMaterial());

    // The marker adds its channel to those already there. Disabling it takes away that one bit and
    // leaves Normal as it was.
    EXPECT_EQ(canvas->additionalShaderChannels, normal | uv1);
    marker->SetEnabled(false);
    EXPECT_EQ(canvas->additionalShaderChannels, normal);
    EXPECT_EQ(&pictured->GetMaterial(), &marker->GetMaterial()) << "a disabled marker still batches";
    marker->SetEnabled(true);
    EXPECT_EQ(canvas->additionalShaderChannels, normal | uv1);

    // The shader arriving later with its bundle takes over at the next query.
    Engine::Ref<Engine::Material> standIn(&marker->GetMaterial());
    auto shader = std::make_shared<Engine::Shader>();
    shader->SetName(BatchCanvas::BatchShaderName);
    Engine::Shader::Register(*shader);
    // Asking a widget, not the marker, is enough to trigger the change.
    EXPECT_EQ(pictured->GetMaterial().GetShader(), shader.get());
    EXPECT_EQ(&pictured->GetMaterial(), &marker->GetMaterial());
    EXPECT_EQ(standIn.Get(), nullptr) << "the marker's stand-in copy is gone";
    EXPECT_EQ(&BatchCanvas::DefaultBatchMaterial(), &BatchCanvas::DefaultBatchMaterial()) << "made once now";
}

// Only the script side is of interest, so no extra channels are set and no batch shader is
// registered. The script state is a local and closes before the fixture's TearDown.
TEST_F(BatchCanvasTest, ScriptsReachTheBatchedWidgetsWithTheMembersOfTheirEngineWidgets) {
    Build(0);
    BoundLuaState lua;
    lua.SetGlobal("label", label);
    lua.SetGlobal("pictured", pictured);
    EXPECT_EQ(lua.Lua("label.text = 'Player 1'; return label.text"), "Player 1");
    EXPECT_EQ(lua.Lua("pictured.raycastTarget = false; return tostring(pictured.raycastTarget)"), "false");
    // Scripts compare what the two properties return, so the one material has to come back as
    // equal values from both widgets.
    EXPECT_EQ(lua.Lua("return tostring(label.material == pictured.material)"), "true")
        << "one shared material";
}

} // namespace
