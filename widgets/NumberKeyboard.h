#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/script/LuaFunction.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class Button;
}

namespace Quern::UI {

// An on-screen number keypad: each button, known by its object name, reports its key code to one
// script function.
class NumberKeyboard : public Engine::Behaviour {
public:
    static constexpr int BUTTON_DEL_ID = 100;
    static constexpr int BUTTON_ENTER_ID = 101;
    static const std::map<std::string, int, std::less<>> Name2Value;

    std::string_view TypeName() const override { return "NumberKeyboard"; }

    // Replaces the script function; an empty one clears it.
    void SetClickCallback(Engine::LuaFunction func);

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnKey(const std::string& buttonName);

    std::vector<Engine::Ref<Engine::Button>> btns;
    Engine::LuaFunction clickCallback;
};

} // namespace Quern::UI
