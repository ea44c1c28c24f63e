#include "ui/UITypeDef.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "kits/touch/TouchButton.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/AbilityImageHelper.h"
#include "ui/ClickUI.h"
#include "ui/FrameAnimation.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"
#include "ui/ScrollRectUVImage.h"
#include "ui/UIAni.h"
#include "ui/UIDragPage.h"
#include "ui/UIMaterialProgressBase.h"
#include "widgets/BulletScreen.h"
#include "widgets/EmojiText.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/TextNumberJumper.h"
#include "world/WordPuzzleLogic.h"

namespace Quern {

std::map<int, const Engine::ComponentType*>& UITypeDef::ControlType() {
    using Engine::ComponentType;
    static std::map<int, const ComponentType*> table{
        {1, &ComponentType::Of<Engine::Text>()},
        {2, &ComponentType::Of<Engine::Button>()},
        {3, &ComponentType::Of<Engine::Dropdown>()},
        {4, &ComponentType::Of<Engine::Image>()},
        {5, &ComponentType::Of<Engine::InputField>()},
        {6, &ComponentType::Of<Engine::RawImage>()},
        {7, &ComponentType::Of<Engine::Scrollbar>()},
        {8, &ComponentType::Of<Engine::ScrollRect>()},
        {9, &ComponentType::Of<ScrollRectUVImage>()},
        {10, &ComponentType::Of<Engine::Slider>()},
        {11, &ComponentType::Of<Engine::Toggle>()},
        {12, &ComponentType::Of<ScrollRectLoopHorizontal>()},
        {13, &ComponentType::Of<ScrollRectLoopVertical>()},
        {14, &ComponentType::Of<Engine::LayoutElement>()},
        {15, &ComponentType::Of<FrameAnimation>()},
        {16, &ComponentType::Of<Engine::RectMask2D>()},
        {17, &ComponentType::Of<UI::EmojiText>()},
        {18, &ComponentType::Of<UI::UIAni>()},
        {19, &ComponentType::Of<UI::MsgMovePool>()},
        {20, &ComponentType::Of<UI::TextNumberJumper>()},
        {21, &ComponentType::Of<UI::ClickUI>()},
        {22, &ComponentType::Of<GamePlay::WordPuzzleLogic>()},
        {23, &ComponentType::GameObjectType()},
        {24, &ComponentType::Of<TouchButton>()},
        {25, &ComponentType::Of<BrixFramework::EffectSystem::LazyEffectPlayer>()},
        {26, &ComponentType::Of<UI::UIMaterialProgressBase>()},
        {27, &ComponentType::Of<UI::NumberKeyboard>()},
        {28, &ComponentType::Of<AbilityImageHelper>()},
        {29, &ComponentType::Of<UI::UIDragPage>()},
        {30, &ComponentType::Of<BrixFramework::BulletScreen>()},
    };
    return table;
}

} // namespace Quern
