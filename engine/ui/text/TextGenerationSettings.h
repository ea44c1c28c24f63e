/*
 * Bundles the inputs of one text layout run, with defaults for a single unscaled label.
 */
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/text/TextAnchor.h"

namespace Engine {

class UIFont;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// How a text generator lays text out.
struct TextGenerationSettings {
    // Not owned; the face must outlive the Populate call. Null makes Populate return false.
    const UIFont* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    Color color = Color::White();
    Vector2 generationExtents; // the rectangle's size
    Vector2 pivot{0.5f, 0.5f};
    // Wrapping also needs a positive generationExtents.x; at zero width lines break only at
    // newlines.
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float scaleFactor = 1;
};

} // namespace Engine
