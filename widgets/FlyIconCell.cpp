/*
 * Plays one icon flight as a chain of tweens: fade in, then anchor and position together, then
 * fade out, after which endCallback gets the cell back. Init has to run first because it caches
 * the rectangle. setFlyData then loads the sprite, hides the icon and puts it at the start; the
 * table supplies only the sprite, while both ends of the path come from the cell's registered
 * fields.
 */
#include "widgets/FlyIconCell.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"
#include "ui/UIModule.h"

#include <string>

namespace Quern::UI {

namespace {

void SetAlpha(Engine::Image* image, float alpha) {
    if (image != nullptr) {
        // Only the alpha changes, so the image keeps its tint.
        Engine::Color c = image->Colour();
        c.a = alpha;
        image->SetColor(c);
    }
}

} // namespace

void FlyIconCell::Init() {
    GetTransform().SetLocalScale({1, 1, 1});
    rect = &Engine::RectTransform::Of(GetGameObject());
}

void FlyIconCell::setFlyData(const Engine::LuaTable& data) {
    if (Engine::Image* image = icon.Get()) {
        UIModule::SetImageSprite(image, data.Get<std::string>("iconPath").value_or(""),
                                 data.Get<std::string>("spriteName").value_or(""), false);
        // The fade-in starts from the current alpha, so the icon has to be invisible first.
        SetAlpha(image, 0);
    }
    if (Engine::RectTransform* r = rect.Get()) {
        // Both anchors get the same value, so the anchor is a single point.
        r->SetAnchorMin(startAnchor);
        r->SetAnchorMax(startAnchor);
        r->SetAnchoredPosition(startPosition);
    }
}

void FlyIconCell::readyForNext() {
    if (readyCallback) {
        readyCallback();
    }
}

void FlyIconCell::startFly(ResetCallback resetCallback, FlyIconCallback endCallback) {
    Engine::Image* image = icon.Get();
    Engine::RectTransform* r = rect.Get();
    // Without an image or rectangle nothing can be animated, so both callbacks run at once;
    // otherwise the pool would wait for a go-ahead and a cell that never come.
    if (image == nullptr || r == nullptr) {
        if (resetCallback) {
            resetCallback();
        }
        if (endCallback) {
            endCallback(this);
        }
        return;
    }
    Engine::Ref<FlyIconCell> self(this);
    fadeOutSeq = Kits::Tween::Fade(*image, 0, fadeOutDuration);
    // The later stages are created paused and each is played by the completion of the one before.
    // Only the fade-in is left to run by itself.
    fadeOutSeq->Pause();
    fadeOutSeq->OnComplete([self, endCallback] {
        if (FlyIconCell* cell = self.Get(); cell != nullptr && endCallback) {
            endCallback(cell);
        }
    });
    flySeq = Kits::Tween::AnchorMax(*r, endAnchor, flyTime);
    flySeq->SetEase(flyCurve);
    // Only the maximum anchor is tweened. Copying it to the minimum on each update keeps the
    // anchor a point; otherwise the two would drift apart and stretch the rectangle.
    flySeq->OnUpdate([self] {
        if (FlyIconCell* cell = self.Get(); cell != nullptr && cell->rect) {
            cell->rect.Get()->SetAnchorMin(cell->rect.Get()->AnchorMax());
        }
    });
    // The anchor tween alone starts the fade-out. That is enough because the position tween starts
    // with it and has the same flyTime.
    flySeq->OnComplete([self] {
        if (FlyIconCell* cell = self.Get()) {
            cell->fadeOutSeq->Play();
        }
    });
    flySeq->Pause();
    positionSeq = Kits::Tween::AnchorPos(*r, endPosition, flyTime);
    positionSeq->SetEase(flyCurve);
    positionSeq->Pause();
    fadeInSeq = Kits::Tween::Fade(*image, 1, fadeInDuration);
    fadeInSeq->OnComplete([self] {
        if (FlyIconCell* cell = self.Get()) {
            cell->flySeq->Play();
            cell->positionSeq->Play();
        }
    });
    readyCallback = std::move(resetCallback);
    // With the defaults a cell is busy for 0.2 + 0.5 + 0.2 = 0.9 seconds, but the go-ahead comes
    // after 0.1, so about nine icons can be under way at once.
    Kits::Tween::DelayedCall(betweenSpace, [self] {
        if (FlyIconCell* cell = self.Get()) {
            cell->readyForNext();
        }
    })->SetTarget(this);
}

void FlyIconCell::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<FlyIconCell>("FlyIconCell");
    if (!type.fields.empty()) {
        return;
    }
    R::AddReference(type, "icon", &FlyIconCell::icon);
    R::AddField(type, "startAnchor", &FlyIconCell::startAnchor);
    R::AddField(type, "startPosition", &FlyIconCell::startPosition);
    R::AddField(type, "endAnchor", &FlyIconCell::endAnchor);
    R::AddField(type, "endPosition", &FlyIconCell::endPosition);
    R::AddField(type, "flyCurve", &FlyIconCell::flyCurve);
    R::AddField(type, "fadeInDuration", &FlyIconCell::fadeInDuration);
    R::AddField(type, "flyTime", &FlyIconCell::flyTime);
    R::AddField(type, "fadeOutDuration", &FlyIconCell::fadeOutDuration);
    R::AddField(type, "betweenSpace", &FlyIconCell::betweenSpace);
}

} // namespace Quern::UI
