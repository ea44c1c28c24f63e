/*
 * Sets up all that a window controller test needs: templates and sounds packed into a resource
 * package, a scene, audio, and a Lua state with recording helpers. A test clones a template to get
 * a controller, passes it a table from Window, and reads what the script side received through
 * Calls. SetUp runs in a fixed order, since the content must be written before it is packed and
 * packed before anything is cloned. Clones are released before the base teardown.
 */
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIFieldRegistration.h"
#include "foundation/loaders/LoaderObject.h"
#include "render/audio/AudioFactory.h"
#include "render/audio/AudioHub.h"
#include "support/BoundLuaState.h"
#include "support/PackageFixture.h"
#include "support/SilentWav.h"
#include "support/WindowClones.h"
#include "ui/EmojiText.h"
#include "ui/UIConfigSet.h"
#include "ui/UIController.h"
#include "ui/UILuaOutlet.h"
#include "ui/UIWindowAsset.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A package packed from window templates and UI sounds written here, and a script state with the
// framework's bindings. Script tables record the calls they receive in the global list `calls`.
class UIControllerFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The field registrations let the "fields" entries in the templates below reach the
        // components when a template is loaded.
        Engine::UIFieldRegistration::Register();
        Quern::UI::UIConfigSet::RegisterFields();
        Quern::UI::UIWindowAsset::RegisterFields();
        Quernkit::UILuaOutlet::RegisterFields();
        Quern::UI::EmojiText::RegisterFields();
        const auto assets = root / "content" / "assets";
        // The default sounds (WAV data: the decoder goes by content) and a custom one.
        WriteWav(assets / "Audios/SFX/UI/ui_open.ogg", 1.0f);
        WriteWav(assets / "Audios/SFX/UI/ui_close.ogg", 1.0f);
        WriteWav(assets / "Audios/SFX/UI/ui_work.ogg", 0.5f);
        WriteWav(assets / "Audios/SFX/UI/bell.wav", 0.5f);
        WriteText(assets / "ui/Window.prefab", kWindow);
        // Child has no Canvas and no settings component, which makes it the case without a default
        // sound. Its only graphic is no raycast target.
        WriteText(assets / "ui/Child.prefab", R"({"name": "Child", "components": [{"type": "RectTransform"}],
            "children": [{"name": "Leaf", "components": [{"type": "RectTransform"},
                {"type": "Image", "fields": {"raycastTarget": false}}]}]})");
        // Quiet does have a Canvas, but its settings name empty sound paths, so it tells "set to
        // nothing" apart from "not set".
        WriteText(assets / "ui/Quiet.prefab", R"({"name": "Quiet", "components": [{"type": "RectTransform"},
            {"type": "Canvas"}, {"type": "UIConfigSet", "fields": {"OpenSoundPath": "", "CloseSoundPath": "",
            "duration": 2.5, "Properity": 4}},
            {"type": "UIWindowAsset", "fields": {"StringArgument": "arg"}}, {"type": "UILuaOutlet"}]})");
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // The screen has the size of the reference resolution in kWindow, so canvas units equal
        // pixels. The 200 × 100 Ok button then covers x 540 to 740 and y 310 to 410, around the
        // point (640, 360) that the tests click.
        Engine::Screen::SetResolution(1280, 720);
        BrixFramework::AudioFactory::Init();
        // With synchronous loading a sound is already playing when the call that starts it
        // returns, so tests can check PlayingSound without running frames.
        BrixFramework::AudioHub::LoadAudioSync = true;

        lua.emplace();
        lua->State().DoString(kScript, "windows");
    }

    void TearDown() override {
        // The clones go while lua is still set, because their controllers can hold script
        // functions and tables that belong to that state.
        held.Release();
        FrameworkFixture::TearDown();
    }
    void CloseScripts() override { lua.reset(); }

    // A clone of the template "ui/<name>.prefab", active, with a controller.
    Quern::UI::UIController& Clone(const std::string& name) { return held.Clone(name); }

    // The script table made by `MakeWindow(name)`.
    Engine::LuaTable Window(const std::string& name = "w") {
        // Each call overwrites the global `last`, so a script that uses `last` means the newest
        // window. The name is pasted between single quotes and must not contain one.
        lua->State().DoString("last = MakeWindow('" + name + "')");
        return *lua->State().GetTable("last");
    }

    std::vector<Engine::LuaValue> Run(const std::string& code) { return lua->State().DoString(code, "case"); }

    // Gives the recorded calls joined by commas and empties the list, so each check sees only what
    // came after the one before.
    std::string Calls() { return lua->Calls(); }

    template <class T> void SetGlobal(const char* name, T* value) { lua->SetGlobal(name, value); }

    // Name of the UI sound playing now, or empty.
    static std::string PlayingSound() {
        // The source may have no clip yet, and a clip that is set may have finished, so both are
        // checked.
        const Engine::AudioClip* clip = BrixFramework::AudioHub::UISource().clip.Get();
        return clip != nullptr && BrixFramework::AudioHub::UISource().IsClipPlaying() ? clip->Name() : "";
    }

    std::optional<BoundLuaState> lua;
    // Declared after lua, so by C++ member order it is destroyed before lua.
    WindowClones held;

    // A window on its own canvas (order 0, 1280 × 720 reference) with a button in the middle of the
    // screen, a second button with its own click sound, and the other controls.
    static constexpr const char* kWindow = R"({
      "name": "Window", "layer": 5,
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720]}},
        {"type": "GraphicRaycaster"}],
      "children": [
        {"name": "Ok", "layer": 5, "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Bell", "layer": 5, "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [50, 50], "anchoredPosition": [400, 0]}},
          {"type": "Image", "fields": {"raycastTarget": false}}, {"type": "Button"},
          {"type": "UIConfigSet", "fields": {"ClickSoundPath": "Audios/SFX/UI/bell.wav"}}]},
        {"name": "Panel", "layer": 5, "components": [{"type": "RectTransform"}],
         "children": [
          {"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
          {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
          {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Scrollbar"}]},
          {"name": "Choice", "components": [{"type": "RectTransform"}, {"type": "Dropdown"}]},
          {"name": "Entry", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
          {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "Text", "fields": {"raycastTarget": false}}]},
          {"name": "Rich", "components": [{"type": "RectTransform"},
            {"type": "EmojiText", "fields": {"raycastTarget": false}}]}]}]
    })";

    // Log('down', t, true) with t.name = "w" records "down w true". Each function from MakeWindow
    // records its own name, since the loop variable f is fresh in every round. OnCtorEnd also
    // records the id and whether the controller already has it, as in "OnCtorEnd:7:true", and
    // stores the controller as self.ctrl for later scripts.
    static constexpr const char* kScript = R"(
calls = {}
-- Records one call: its arguments joined by spaces; a table by its name, or its own text, or "table".
function Log(...)
  local parts = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if type(v) == 'table' and v.name then v = v.name end
    local text = tostring(v)
    parts[#parts + 1] = text:match('^table: ') and 'table' or text
  end
  calls[#calls + 1] = table.concat(parts, ' ')
end
local names = {"OnInitEnd", "OnOpenStart", "OnOpenEnd", "onUIOpenEnd", "OnCloseEnd"}
function MakeWindow(name)
  local t = {name = name}
  for _, f in ipairs(names) do
    t[f] = function(self) calls[#calls + 1] = f end
  end
  t.OnCtorEnd = function(self, id, ctrl)
    calls[#calls + 1] = "OnCtorEnd:" .. id .. ":" .. tostring(ctrl.ID == id)
    self.ctrl = ctrl
  end
  return t
end
)";
};
