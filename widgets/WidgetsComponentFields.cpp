/*
 * Gathers the field registration of the widget components into one call, running the general UI
 * registration first and then each listed widget's own RegisterFields. WidgetsScriptBindings::Bind
 * calls it before it registers the script wraps.
 */
#include "widgets/WidgetsComponentFields.h"

#include "ui/UIComponentFields.h"
#include "widgets/BulletScreen.h"
#include "widgets/DragAndDropCell.h"
#include "widgets/DragAndDropItem.h"
#include "widgets/FlyEffectCell.h"
#include "widgets/FlyIconCell.h"
#include "widgets/FlyIconPool.h"
#include "widgets/FlyIconWidget.h"
#include "widgets/MaskImageHelper.h"
#include "widgets/MaskableImage.h"
#include "widgets/MiniMapHelper.h"
#include "widgets/MsgMoveCell.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/RookieUIHelper.h"
#include "widgets/SceneCaptureBg.h"
#include "widgets/TextNumberJumper.h"
#include "widgets/UIAutoExpand.h"
#include "widgets/UICompassRotator.h"
#include "widgets/UICompassRotatorManager.h"

namespace Quern {

void WidgetsComponentFields::Register() {
    // The layer below goes first, so its fields are registered by the time the widgets add theirs.
    UIComponentFields::Register();
    Quern::UI::MsgMovePool::RegisterFields();
    Quern::UI::MsgMoveCell::RegisterFields();
    Quern::UI::MiniMapHelper::RegisterFields();
    MaskableImage::RegisterFields();
    MaskImageHelper::RegisterFields();
    Quern::UI::UICompassRotator::RegisterFields();
    // Running this again leaves the manager's fields as they are, because its RegisterFields
    // returns once the list is filled. The rotator above has its fields registered too, though
    // Bind registers a script wrap for the manager alone.
    Quern::UI::UICompassRotatorManager::RegisterFields();
    Quern::UI::TextNumberJumper::RegisterFields();
    Quern::UI::UIAutoExpand::RegisterFields();
    Quern::UI::NumberKeyboard::RegisterFields();
    BrixFramework::BulletScreen::RegisterFields();
    BrixFramework::RookieUIHelper::RegisterFields();
    BrixFramework::SceneCaptureBg::RegisterFields();
    Quern::UI::DragAndDropItem::RegisterFields();
    Quern::UI::DragAndDropCell::RegisterFields();
    Quern::UI::FlyIconPool::RegisterFields();
    Quern::UI::FlyIconCell::RegisterFields();
    Quern::UI::FlyEffectCell::RegisterFields();
    Quern::UI::FlyIconWidget::RegisterFields();
}

} // namespace Quern
