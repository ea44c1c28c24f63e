/*
 * Gathers the field registration of the UI component types behind one call. Register() runs the
 * render components' registration first and then calls the static RegisterFields() of one UI type
 * after another. No results are passed between the calls, so what they achieve lies in the state
 * that each one changes.
 */
#include "ui/UIComponentFields.h"

#include "render/RenderComponentFields.h"
#include "ui/AbilityImageHelper.h"
#include "ui/BaseFlyCell.h"
#include "ui/BatchCanvas.h"
#include "ui/BatchImage.h"
#include "ui/BatchText.h"
#include "ui/ButtonMate.h"
#include "ui/ClickUI.h"
#include "ui/DynamicFontCache.h"
#include "ui/EmojiText.h"
#include "ui/Empty4Raycast.h"
#include "ui/FrameAnimation.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/NumController.h"
#include "ui/ScreenFitterConfig.h"
#include "ui/ScrollRectCorrector.h"
#include "ui/ScrollRectLoop.h"
#include "ui/ScrollRectUVImage.h"
#include "ui/TouchPenetrate.h"
#include "ui/TweenInf.h"
#include "ui/UIAni.h"
#include "ui/UIAniAudioSet.h"
#include "ui/UIConfigSet.h"
#include "ui/UIDragPage.h"
#include "ui/UILightingOverride.h"
#include "ui/UILuaOutlet.h"
#include "ui/UIMask.h"
#include "ui/UIMaterialProgressBase.h"
#include "ui/UIParticleScale.h"
#include "ui/UITrapezoid.h"
#include "ui/UITrapezoidGroup.h"
#include "ui/UIUpdateClick.h"
#include "ui/UIWindowAsset.h"

namespace Quern {

// UIConfigSet and UIAniAudioSet look their own name up in the field registry first, so a second
// Register() does not add their fields twice. A new UI type with template fields needs its own
// line in this list.
void UIComponentFields::Register() {
    RenderComponentFields::Register();
    Quern::UI::UIConfigSet::RegisterFields();
    Quern::UI::UIWindowAsset::RegisterFields();
    Quernkit::UILuaOutlet::RegisterFields();
    Quern::UI::UIMask::RegisterFields();
    Quern::UI::UIParticleScale::RegisterFields();
    Quern::UI::EmojiText::RegisterFields();
    Quern::UI::ScreenFitterConfig::RegisterFields();
    Quern::UI::UIAni::RegisterFields();
    Quern::UI::UIAniAudioSet::RegisterFields();
    Quern::UI::ButtonMate::RegisterFields();
    // Unqualified names like this one resolve in Quern or the global namespace, while types from
    // Quern::UI, Quernkit and BrixFramework are written with their namespace.
    ScrollRectLoop::RegisterFields();
    ScrollRectCorrector::RegisterFields();
    FrameAnimation::RegisterFields();
    BrixFramework::TweenInf::RegisterFields();
    NumController::RegisterFields();
    Quern::UI::UITrapezoid::RegisterFields();
    Quern::UI::UITrapezoidGroup::RegisterFields();
    BrixFramework::UILightingOverride::RegisterFields();
    ScrollRectUVImage::RegisterFields();
    Empty4Raycast::RegisterFields();
    BrixFramework::NonDrawingGraphic::RegisterFields();
    Quern::UI::BatchCanvas::RegisterFields();
    Quern::UI::BatchImage::RegisterFields();
    Quern::UI::BatchText::RegisterFields();
    Quern::UI::BaseFlyCell::RegisterFields();
    BrixFramework::DynamicFontCache::RegisterFields();
    UIUpdateClick::RegisterFields();
    Quern::UI::ClickUI::RegisterFields();
    Quern::UI::UIMaterialProgressBase::RegisterFields();
    AbilityImageHelper::RegisterFields();
    Quern::UI::UIDragPage::RegisterFields();
    Quern::UI::TouchPenetrate::RegisterFields();
}

} // namespace Quern
