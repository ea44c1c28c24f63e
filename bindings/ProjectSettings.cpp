#include "bindings/ProjectSettings.h"

#include "camera/CameraFieldRegistration.h"
#include "camera/CameraGroup.h"
#include "engine/anim/AnimFieldRegistration.h"
#include "engine/audio/AudioFieldRegistration.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/ui/UIFieldRegistration.h"
#include "entity/ModelAux.h"
#include "entity/ModelPreviewHelper.h"
#include "entity/NpcSeed.h"
#include "entity/ShiftWalkStateAux.h"
#include "entity/WorldBeastieBehavior.h"
#include "foundation/i18n/LocallizationText.h"
#include "kits/touch/Joystick.h"
#include "render/SceneRenderFields.h"
#include "render/UIRendererOrder.h"
#include "render/effects/EffectController.h"
#include "render/effects/LazyEffectPlayer.h"
#include "render/effects/RateEffectPlayer.h"
#include "render/effects/UIModelMask.h"
#include "render/shadow/ShadowReceiverController.h"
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
#include "world/WordPuzzleLogic.h"
#include "world/WorldFieldRegistration.h"

void ProjectSettings::Apply() {
    using Engine::LayerMask;
    LayerMask::SetLayerName(8, "UIHide");
    LayerMask::SetLayerName(9, "Ground");
    LayerMask::SetLayerName(10, "Player");
    LayerMask::SetLayerName(11, "Effect");
    LayerMask::SetLayerName(12, "Trigger");
    LayerMask::SetLayerName(13, "NPC");
    LayerMask::SetLayerName(14, "Player2");
    LayerMask::SetLayerName(15, "Effect2");
    LayerMask::SetLayerName(16, "DistortionFX");
    LayerMask::SetLayerName(17, "UIBg");
    RegisterComponentFields();
}

void ProjectSettings::RegisterComponentFields() {
    Engine::UIFieldRegistration::Register();
    Engine::RenderFieldRegistration::Register();
    Engine::AnimFieldRegistration::Register();
    Engine::PhysicsFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    Engine::AudioFieldRegistration::Register();
    LocallizationText::RegisterFields();
    Quern::UI::UIConfigSet::RegisterFields();
    Quern::UI::UIWindowAsset::RegisterFields();
    Quernkit::UILuaOutlet::RegisterFields();
    BrixFramework::EffectController::RegisterFields();
    BrixFramework::EffectSystem::LazyEffectPlayer::RegisterFields();
    BrixFramework::EffectSystem::RateEffectPlayer::RegisterFields();
    Quern::UI::UIMask::RegisterFields();
    Quern::UI::UIModelMask::RegisterFields();
    Quern::UI::UIParticleScale::RegisterFields();
    Quern::UI::UIRendererOrder::RegisterFields();
    BrixFramework::Shadow::ShadowReceiverController::RegisterFields();
    BrixFramework::SceneRenderFields::Register();
    BrixFramework::CameraGroup::RegisterFields();
    BrixFramework::CameraFieldRegistration::Register();
    Quern::Entity::NpcSeed::RegisterFields();
    BrixFramework::ModelAux::RegisterFields();
    BrixFramework::ShiftWalkStateAux::RegisterFields();
    WorldBeastieBehavior::RegisterFields();
    Joystick::RegisterFields();
    BrixFramework::ModelPreviewHelper::RegisterFields();
    Quern::UI::EmojiText::RegisterFields();
    Quern::UI::MsgMovePool::RegisterFields();
    Quern::UI::MsgMoveCell::RegisterFields();
    Quern::UI::MiniMapHelper::RegisterFields();
    MaskableImage::RegisterFields();
    MaskImageHelper::RegisterFields();
    Quern::UI::UICompassRotator::RegisterFields();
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
    GamePlay::WordPuzzleLogic::RegisterFields();
    BrixFramework::WorldFieldRegistration::Register();
    Quern::UI::ScreenFitterConfig::RegisterFields();
    Quern::UI::UIAni::RegisterFields();
    Quern::UI::UIAniAudioSet::RegisterFields();
    Quern::UI::ButtonMate::RegisterFields();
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
