/*
 * Packs a small set of animation clips, loads them by name and plays them on an animation
 * component. The loop flag written in the JSON has to reach playback: stepping past a clip's
 * length leaves a looping clip running and ends the other.
 */
#include "engine/anim/Animation.h"
#include "engine/assets/AnimationClip.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Quern::LoaderFactory;
using Quern::LoaderMode;

class PackedClipTest : public FrameworkFixture {};

// The clips of a packed clip set play on the legacy animation component, their loop flag as the wrap mode.
TEST_F(PackedClipTest, PackedClipsPlayOnTheAnimationComponent) {
    WriteText(
        root / "source" / "assets" / "ui" / "Panel.anim",
        R"({"clips": [{"name": "spin", "length": 0.5, "loop": true}, {"name": "pop", "length": 0.2}]})");
    ASSERT_EQ(RunPacker(root / "source", root / "package"), 0);
    Quern::QResourceModule::CreateQResourceModule();
    auto loader = LoaderFactory::LoadAnimClip("ui/Panel.anim", LoaderMode::Sync);
    ASSERT_TRUE(loader->IsSuccess());
    Engine::AnimationClip* spin = loader->GetAnimClip("spin");
    Engine::AnimationClip* pop = loader->GetAnimClip("pop");
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(spin->wrapMode, Engine::WrapMode::Loop);
    EXPECT_EQ(pop->wrapMode, Engine::WrapMode::Default);

    auto& anim = Engine::GameObject::Create("Panel").AddComponent<Engine::Animation>();
    // With automatic playing off, the explicit Play calls decide which clip runs.
    anim.playAutomatically = false;
    anim.AddClip(*spin, "spin");
    anim.AddClip(*pop, "pop");
    ASSERT_TRUE(anim.Play("spin"));
    // 1.2 seconds is more than twice the 0.5 second length of spin, so it is still playing only
    // because it loops.
    anim.Step(1.2f);
    EXPECT_TRUE(anim.IsPlaying("spin"));
    ASSERT_TRUE(anim.Play("pop"));
    // 0.3 seconds passes the 0.2 second length of pop, which has no loop flag and therefore stops.
    anim.Step(0.3f);
    EXPECT_FALSE(anim.IsPlaying("pop"));
}

} // namespace
