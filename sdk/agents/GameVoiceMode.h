/*
 * Numbers the voice modes that SetMode takes as plain integers.
 */
#pragma once

namespace RillSDK {

enum class GameVoiceMode { RealTime = 0, Messages = 1, Translation = 2 };

} // namespace RillSDK
