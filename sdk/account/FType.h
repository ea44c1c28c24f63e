#pragma once

namespace RillSDK {

// The component kinds controls are declared with: button, input field, transform node, text label.
enum class FType { Btn, Input, Trans, Text };

} // namespace RillSDK
