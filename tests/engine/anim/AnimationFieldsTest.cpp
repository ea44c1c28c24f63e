/*
 * Packs a clip file and a template that refers to it, then checks that the legacy animation on an
 * instance, and on a copy of that instance, has the states and settings the template's fields
 * describe.
 */
#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class AnimationFieldsTest : public AnimFixture {};

// A template's legacy animation names one state per clip, in order; copies keep them.
TEST_F(AnimationFieldsTest, TemplateStatesComeFromTheClipList) {
    Source("anim/Ui.anim",
           R"({"clips": [{"name": "Open", "length": 0.5}, {"name": "Close", "length": 0.25}]})");
    // The list names Close before Open, the reverse of the clip file, so the state order can only
    // come from the template.
    Source("ui/Fx.prefab", R"({"name": "Fx", "components": [{"type": "Animation", "fields": {
        "playAutomatically": false, "wrapMode": 2, "clip": {"asset": "anim/Ui.anim", "subAsset": "Close"},
        "clips": [{"asset": "anim/Ui.anim", "subAsset": "Close"}, {"asset": "anim/Ui.anim", "subAsset": "Open"}]}}]})");
    ASSERT_EQ(Pack(), 0) << PackOutput();
    ASSERT_NE(Load<Object>("anim/Ui.anim"), nullptr);
    auto* fx = Load<Template>("ui/Fx.prefab");
    ASSERT_NE(fx, nullptr);
    GameObject& first = fx->Instantiate();
    // Copied from the live instance, not from the template, so the copy shows that instantiated
    // states carry over.
    GameObject& copy = Template::Instantiate(first);
    for (GameObject* go : {&first, &copy}) {
        auto* anim = go->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->GetClipCount(), 2);
        EXPECT_EQ(anim->States()[0]->name, "Close");
        EXPECT_EQ(anim->States()[1]->name, "Open");
        EXPECT_FLOAT_EQ(anim->States()[1]->Length(), 0.5f);
        // The default clip and the first state must share one clip object, not equal copies.
        EXPECT_EQ(anim->clip.Get(), anim->States()[0]->clip.Get());
        EXPECT_FALSE(anim->playAutomatically);
        EXPECT_EQ(anim->wrapMode, WrapMode::Loop);
        EXPECT_FALSE(anim->IsPlaying());
    }
}

} // namespace
