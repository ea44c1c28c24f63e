/*
 * Turns button presses into key codes for a script. Awake gives every button found below the
 * object a listener with that button's name, and OnKey looks the name up in the table and calls
 * the stored function with the code. The function can be set or replaced at any time, since it is
 * read only when a key is pressed. OnDestroy undoes both the listeners and the script reference.
 */
#include "widgets/NumberKeyboard.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/widgets/Button.h"

namespace Quern::UI {

// Digit keys report their own value, while delete and enter use 100 and 101, which no digit can
// produce. The names must match the button objects exactly.
const std::map<std::string, int, std::less<>> NumberKeyboard::Name2Value = {{"Btn0", 0},
                                                                            {"Btn1", 1},
                                                                            {"Btn2", 2},
                                                                            {"Btn3", 3},
                                                                            {"Btn4", 4},
                                                                            {"Btn5", 5},
                                                                            {"Btn6", 6},
                                                                            {"Btn7", 7},
                                                                            {"Btn8", 8},
                                                                            {"Btn9", 9},
                                                                            {"BtnDel", BUTTON_DEL_ID},
                                                                            {"BtnEnter", BUTTON_ENTER_ID}};

void NumberKeyboard::Awake() {
    for (Engine::Button* button : GetGameObject().GetComponentsInChildren<Engine::Button>()) {
        btns.emplace_back(button);
        // Each listener carries its own button's name: the selected object need not be the button pressed.
        Engine::Ref<NumberKeyboard> self(this);
        // The listener lives in the button, so it holds a checked reference to the keyboard in
        // case the button outlasts it.
        button->onClick.AddListener([self, name = button->GetGameObject().Name()] {
            if (NumberKeyboard* keyboard = self.Get()) {
                keyboard->OnKey(name);
            }
        });
    }
}

void NumberKeyboard::OnDestroy() {
    for (const auto& button : btns) {
        if (Engine::Button* b = button.Get()) {
            // This clears the button's whole click list, including listeners that other code
            // added.
            b->onClick.RemoveAllListeners();
        }
    }
    btns.clear();
    clickCallback.Release();
}

void NumberKeyboard::SetClickCallback(Engine::LuaFunction func) {
    clickCallback.Release();
    clickCallback = std::move(func);
}

void NumberKeyboard::OnKey(const std::string& buttonName) {
    auto found = Name2Value.find(buttonName);
    // Without a function, or for a button whose name is not in the table, the press does nothing.
    if (!clickCallback || found == Name2Value.end()) {
        return;
    }
    // A reference of our own: the script may replace the stored one while it runs.
    const Engine::LuaFunction func(clickCallback.Clone());
    // An error in the script is logged here and does not spread into the button's click handling.
    try {
        func.Call(found->second);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

void NumberKeyboard::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<NumberKeyboard>("NumberKeyboard");
}

} // namespace Quern::UI
