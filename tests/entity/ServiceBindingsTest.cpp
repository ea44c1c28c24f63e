/*
 * Drives the audio, effect, camera, entity and emoji text services through their script bindings
 * and checks the result from C++, or the other way round. Each test stores an object in a
 * file-level pointer, which scripts fetch through the registered Probe.Object function and then
 * search for a component by its name. The script state is built after the services are set up and
 * dropped before they are torn down. Values cross in both directions, so a binding that copies
 * wrongly or loses object identity shows up as a failed comparison.
 */
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityController.h"
#include "support/BoundLuaState.h"
#include "support/ServicesFixture.h"
#include "ui/EmojiText.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using BrixFramework::AudioHub;

// Shared by the tests in this file: each one points it at its own object before running a chunk
// that calls Probe.Object, and TearDown clears it so that no pointer outlives its scene.
Engine::GameObject* probeObject = nullptr;
Engine::GameObject* ProbeObject() {
    return probeObject;
}

// The script surface of the services, driven from a real script state with the bindings.
class ServiceBindingsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The lambda adds the probe function next to the regular bindings. The state sits in an
        // optional because it can't be built until the base SetUp has run.
        lua.emplace(BoundLuaState::Probe(
            [](Engine::LuaRegistrar& r) { r.Function("Object", &Engine::LuaFunctionOf<&ProbeObject>); }));
    }
    void TearDown() override {
        probeObject = nullptr;
        // The script state goes before the services, the reverse of SetUp, so script-held
        // references are released while the services still exist.
        lua.reset();
        ServicesFixture::TearDown();
    }

    std::string Lua(const std::string& chunk) { return lua->Lua(chunk); }

    std::optional<BoundLuaState> lua;
};

TEST_F(ServiceBindingsTest, ScriptsPlayUISoundsAndEffects) {
    // Synchronous loading makes the clip play within the call, so the checks below need no frame
    // in between.
    Lua("BrixFramework.AudioHub.LoadAudioSync = true\n"
        "BrixFramework.AudioHub.PlayUISfxByPath('Audios/SFX/UI/click.wav', 2, 1.0)");
    EXPECT_TRUE(AudioHub::UISource().IsPlaying());
    EXPECT_EQ(AudioHub::Instance().UISFXProp, 2);

    Engine::GameObject& go = Engine::GameObject::Create("Holder");
    auto& player = go.AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    // Loads the effect inside PlayNamedEffect, so Current() can be checked straight after the
    // chunk.
    player.IsSync = true;
    probeObject = &go;
    Lua("local p = Probe.Object():GetComponent('LazyEffectPlayer')\n"
        "p:PlayNamedEffect('Effects/Spark.prefab')");
    EXPECT_NE(player.Current(), nullptr);
    Lua("Probe.Object():GetComponent('LazyEffectPlayer'):StopEffect()");
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ServiceBindingsTest, ScriptsReadTheCameraRigAndEntityFields) {
    // With no camera created, both the method and the field must reach the script as nil instead
    // of raising an error.
    EXPECT_EQ(Lua("return tostring(BrixFramework.BrixCameraManager.GetMainCamera()) .. ' ' .. "
                  "tostring(BrixFramework.BrixCameraManager.CameraGrp)"),
              "nil nil");

    Engine::GameObject& go = Engine::GameObject::Create("Hero 1");
    auto& entity = go.AddComponent<Quern::Entity::EntityController>();
    Engine::GameObject& top = Engine::GameObject::Create("Top");
    probeObject = &go;
    Lua("local e = Probe.Object():GetComponent('EntityController')\n"
        "e.LogoID = 42\n"
        "e.topRoot = Probe.Object().transform");
    EXPECT_EQ(entity.LogoID, 42);
    EXPECT_EQ(entity.topRoot.Get(), &go.GetTransform());
    // Reads back what the script wrote. The comparison with == holds only if two separate fetches
    // of one transform count as equal in the script.
    EXPECT_EQ(Lua("local e = Probe.Object():GetComponent('EntityController')\n"
                  "return tostring(e.topRoot == Probe.Object().transform) .. ' ' .. e.LogoID"),
              "true 42");
    // The opposite direction: a reference assigned in C++ has to be visible to the script as a
    // value other than nil.
    entity.topRoot = &top.GetTransform();
    EXPECT_EQ(Lua("return tostring(Probe.Object():GetComponent('EntityController').topRoot ~= nil)"), "true");
}

TEST_F(ServiceBindingsTest, EmojiTextIsATextToScriptsAndRaisesItsLinkEvent) {
    Engine::GameObject& go = Engine::GameObject::Create("Chat");
    auto& text = go.AddComponent<Quern::UI::EmojiText>();
    probeObject = &go;
    // The text property is reached through the component's own name, without a lookup of a base
    // text type.
    Lua("Probe.Object():GetComponent('EmojiText').text = 'hello'");
    EXPECT_EQ(text.GetText(), "hello");

    std::string got;
    text.OnHrefClick.Add(
        [&got](const std::string& content, const std::string& info) { got = content + "|" + info; });
    // Both arguments are joined with a bar, so swapped or lost arguments would change the string.
    text.RaiseHrefClick("Sword", "item:7");
    EXPECT_EQ(got, "Sword|item:7");
}

} // namespace
