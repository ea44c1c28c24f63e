/*
 * Checks widgets that show a progress value through a material: what they set up on creation, how
 * a timed change runs and stops, and how values reach a second, grey material. Each test works on
 * a new clone of one template, reached through its controller by control name. Some steps go
 * through Lua while the results are read from C++ on the same objects, so both sides must see one
 * state.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/widgets/Image.h"
#include "kits/Tween.h"
#include "support/DragAndProgressFixture.h"
#include "ui/UIMaterialProgressBase.h"
#include "ui/UIModule.h"
#include "ui/UIProgressBar.h"
#include "ui/UIProgressCircle.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Engine::Image;
using Engine::Material;
using Quern::UI::UIMaterialProgressBase;
using Quern::UI::UIProgressBar;
using Quern::UI::UIProgressCircle;
using Vec4 = Material::Vector4;

// The sprite "right" covers the right half of the bottom half of its texture.
constexpr Vec4 kSpriteUV{0.5f, 0, 0.5f, 0.5f};
constexpr Vec4 kWholeUV{0, 0, 1, 1};

class ProgressWidgetsTest : public DragAndProgressFixture {
protected:
    void SetUp() override {
        DragAndProgressFixture::SetUp();
        ctrl = &Clone("Widgets");
    }

    template <class T> T& Get(const char* uri) {
        T* found = ctrl->GetControl<T>(uri);
        EXPECT_NE(found, nullptr) << uri;
        return *found;
    }
    // Returns the material the image has at the moment of the call; a reference kept from here
    // does not follow a later SetMaterial.
    Material& MaterialOf(const char* uri) { return Get<Image>(uri).GetMaterial(); }

    Quern::UI::UIController* ctrl = nullptr;
};

TEST_F(ProgressWidgetsTest, CreationGivesImagesTheProgressShaderAndOptions) {
    Material& bar = MaterialOf("Bar");
    ASSERT_NE(bar.GetShader(), nullptr);
    EXPECT_EQ(bar.GetShader()->Name(), "BrixShader/UI/ProgressBar");
    EXPECT_FLOAT_EQ(bar.GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(bar.GetVector("_UVRect"), kSpriteUV);
    EXPECT_TRUE(bar.IsKeywordEnabled("_ISVERTICAL_ON"));
    EXPECT_FALSE(bar.IsKeywordEnabled("_ISREVERSE_ON"));

    // A material already on the shader is kept; without a sprite the UV rectangle is the whole texture.
    Material& ring = MaterialOf("Ring");
    EXPECT_EQ(ring.Name(), "Ring.mat");
    EXPECT_FLOAT_EQ(ring.GetFloat("_Progress"), 0.5f);
    EXPECT_EQ(ring.GetVector("_UVRect"), kWholeUV);
    EXPECT_TRUE(ring.IsKeywordEnabled("IS_SYMMETRY"));

    Material& plain = MaterialOf("Plain");
    // Two widgets must not share a material, or setting the progress of one would move the other.
    EXPECT_NE(&plain, &bar);
    EXPECT_EQ(plain.GetVector("_UVRect"), kWholeUV);
    EXPECT_FALSE(plain.IsKeywordEnabled("_ISVERTICAL_ON"));
    EXPECT_TRUE(plain.IsKeywordEnabled("_ISREVERSE_ON"));

    // No shader for the base class, no image for the bare one: nothing changes, values are still kept.
    EXPECT_EQ(&MaterialOf("Base"), &Engine::Graphic::DefaultGraphicMaterial());
    auto& bare = Get<UIProgressBar>("Bare");
    EXPECT_EQ(bare.relativeImage.Get(), nullptr);
    bare.SetProgress(0.3f);
    EXPECT_FLOAT_EQ(bare.GetProgress(), 0.3f);

    // Code 26 finds every progress widget.
    EXPECT_EQ(ctrl->GetControl(26, "Bar"), &Get<UIProgressBar>("Bar"));
    EXPECT_EQ(ctrl->GetControl(26, "Ring"), &Get<UIProgressCircle>("Ring"));
    EXPECT_EQ(ctrl->GetControl(26, "Base"), &Get<UIMaterialProgressBase>("Base"));
    EXPECT_EQ(ctrl->CheckControl(26, "Radar"), 0);
}

TEST_F(ProgressWidgetsTest, TimedChangeRunsLinearlyUntilStopped) {
    Material& bar = MaterialOf("Bar");
    // The Lua global bar is the widget, while the C++ bar is its material; later Run calls reuse
    // the global. A start of -1 means the current value, so this runs from 0.25 to 0 in 2 seconds.
    // Thirty frames are one second, half the way: 0.125.
    Run("bar = ctrl:GetControl(26, 'Bar') bar:SetProgressDuration(-1, 0, 2)");
    Frames(30);
    EXPECT_NEAR(bar.GetFloat("_Progress"), 0.125f, 1e-4f);
    // Setting a value directly must also end the running change, or the ten frames that follow
    // would pull the value towards 0 again.
    Run("bar:SetProgress(0.9)");
    Frames(10);
    EXPECT_FLOAT_EQ(bar.GetFloat("_Progress"), 0.9f);
    EXPECT_EQ(Kits::Tween::PlayingCount(), 0);

    // An explicit start value; the run ends on its end value exactly.
    Run("bar:SetProgressDuration(0.2, 1, 1)");
    // Half of the one-second run: 0.2 + 0.8 * 0.5 = 0.6. The next 20 frames go past the end, where
    // the value must stop at 1.
    Frames(15);
    EXPECT_NEAR(Number("return bar:GetProgress()"), 0.6, 1e-4);
    Frames(20);
    EXPECT_FLOAT_EQ(bar.GetFloat("_Progress"), 1.0f);

    // Disabling stops the change where it stands.
    auto& widget = Get<UIProgressBar>("Bar");
    Run("bar:SetProgressDuration(0, 1, 1)");
    Frames(15);
    widget.SetEnabled(false);
    const float stopped = widget.GetProgress();
    Frames(15);
    EXPECT_FLOAT_EQ(widget.GetProgress(), stopped);
    EXPECT_NEAR(stopped, 0.5f, 1e-4f);
    EXPECT_EQ(Kits::Tween::PlayingCount(), 0);

    // A destroyed widget's change ends with it.
    Run("bar:SetProgressDuration(0, 1, 1)");
    // The widget reference is dead after this line, so the tween count is what is left to check.
    Engine::Object::DestroyImmediate(&widget);
    Frames(2);
    EXPECT_EQ(Kits::Tween::PlayingCount(), 0);
}

TEST_F(ProgressWidgetsTest, ValuesAreMirroredToTheGreyTwin) {
    Image& image = Get<Image>("Plain");
    Material* normal = &image.GetMaterial();
    Material* twin = Quern::UI::UIModule::getGrayMaterial(&image.GetMaterial(), true);
    ASSERT_NE(twin, nullptr);
    image.SetSprite(Get<Image>("Bar").GetSprite());
    // The frame clears the dirty flag after the sprite change, so the flag seen further down must
    // come from the progress call.
    Frames(1);
    EXPECT_FALSE(image.MaterialDirty());

    Run("plain = ctrl:GetControl(26, 'Plain') plain:SetProgressWithUVUpdate(0.4)");
    for (Material* m : {normal, twin}) {
        EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 0.4f);
        EXPECT_EQ(m->GetVector("_UVRect"), kSpriteUV);
    }
    EXPECT_TRUE(image.MaterialDirty()); // NeedMaskable

    // An image switched to grey still feeds both.
    image.SetMaterial(twin);
    Run("plain.NeedMaskable = false plain:SetProgress(0.7)");
    for (Material* m : {normal, twin}) {
        EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 0.7f);
    }
    EXPECT_FALSE(Get<UIProgressBar>("Plain").NeedMaskable);
}

} // namespace
