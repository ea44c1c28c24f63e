/*
 * Runs one tip through three groups of tweens that share the cell's background, icon and text.
 * initControl must find those graphics before initAni builds tweens on them; after that Show can
 * be called again for each reuse. When the rise ends it lets the pool send the next tip and starts
 * the automatic hide. A forced hide pauses the automatic one and takes over, and whichever hide
 * finishes hands the cell back to the pool.
 */
#include "widgets/MsgMoveCell.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"
#include "ui/UIModule.h"
#include "widgets/MsgMovePool.h"

namespace Quern::UI {

namespace {

// Changes only the alpha and keeps the colour; a null graphic is skipped, so callers can pass
// parts the cell lacks.
void SetAlpha(Engine::Graphic* g, float alpha) {
    if (g != nullptr) {
        Engine::Color c = g->Colour();
        c.a = alpha;
        g->SetColor(c);
    }
}

// Built paused and kept after finishing, so that it can be restarted.
std::shared_ptr<Kits::Tweener> Kept(std::shared_ptr<Kits::Tweener> tween) {
    tween->SetAutoKill(false);
    tween->Pause();
    return tween;
}

} // namespace

void MsgMoveCell::initControl() {
    bg = GetGameObject().GetComponent<Engine::Image>();
    // A text or icon that is already assigned is kept, and the search only fills the gaps.
    if (!txt) {
        txt = GetGameObject().GetComponentInChildren<Engine::Text>(true);
    }
    if (!icon) {
        for (Engine::Image* image : GetGameObject().GetComponentsInChildren<Engine::Image>(true)) {
            // The background must not be taken for the icon, so the first image other than it is
            // used.
            if (image != bg.Get()) {
                icon = image;
                break;
            }
        }
    }
}

void MsgMoveCell::SetAlphas(float alpha) {
    SetAlpha(bg.Get(), alpha);
    SetAlpha(icon.Get(), alpha);
    SetAlpha(txt.Get(), alpha);
}

void MsgMoveCell::FollowText() {
    if (Engine::Text* text = txt.Get()) {
        SetAlpha(bg.Get(), text->Colour().a);
        SetAlpha(icon.Get(), text->Colour().a);
    }
}

void MsgMoveCell::initAni(MsgMovePool& pool) {
    // The callbacks hold these references instead of raw pointers, so each can check that the cell
    // or pool still exists when it runs.
    Engine::Ref<MsgMoveCell> self(this);
    Engine::Ref<MsgMovePool> owner(&pool);
    for (Engine::Graphic* g :
         {static_cast<Engine::Graphic*>(bg.Get()), static_cast<Engine::Graphic*>(icon.Get()),
          static_cast<Engine::Graphic*>(txt.Get())}) {
        if (g != nullptr) {
            showAnis.push_back(Kept(Kits::Tween::Fade(*g, 1, StartShowTime)));
        }
    }
    auto rise =
        Kept(Kits::Tween::LocalMoveAxis(GetTransform(), 1, static_cast<float>(StartMoveY), StartMoveTime));
    rise->SetEase(StartMoveSytle);
    rise->OnComplete([self, owner] {
        // Checked apart from the cell, so the queue moves on even if this cell is gone by then.
        if (MsgMovePool* p = owner.Get()) {
            p->CanNext = true;
        }
        if (MsgMoveCell* cell = self.Get()) {
            for (const auto& tween : cell->autoHideAnis) {
                tween->Restart();
            }
        }
    });
    showAnis.push_back(rise);

    const auto returnToPool = [self, owner] {
        if (MsgMovePool* p = owner.Get()) {
            p->ReturnCell(self.Get());
        }
    };
    const auto follow = [self] {
        if (MsgMoveCell* cell = self.Get()) {
            cell->FollowText();
        }
    };
    // Only the text is faded; the update callback copies its alpha to the background and icon. A
    // cell without a text gets no hide tweens and so has no way back to the pool from here.
    if (Engine::Text* text = txt.Get()) {
        auto autoHide = Kept(Kits::Tween::Fade(*text, 0, AutoHideTime));
        // With the default times the rise takes 1, the wait 5 and the fade 1, about 7 in all.
        autoHide->SetDelay(AutoHideDelay);
        autoHide->OnStart([self] {
            if (MsgMoveCell* cell = self.Get()) {
                SetAlpha(cell->txt.Get(), 1);
            }
        });
        autoHide->OnUpdate(follow);
        autoHide->OnComplete(returnToPool);
        autoHideAnis.push_back(autoHide);

        auto forceHide = Kept(Kits::Tween::Fade(*text, 0, ForceHideTime));
        forceHide->OnStart([self] {
            if (MsgMoveCell* cell = self.Get()) {
                // Keeps the two hides from both driving the text's alpha and both returning the
                // cell.
                for (const auto& tween : cell->autoHideAnis) {
                    tween->Pause();
                }
            }
        });
        forceHide->OnUpdate(follow);
        forceHide->OnComplete(returnToPool);
        forceHideAnis.push_back(forceHide);
    }
}

void MsgMoveCell::Show(std::string_view msg, std::string_view iconPath, std::string_view spriteName) {
    if (Engine::Text* text = txt.Get()) {
        text->SetText(msg);
    }
    if (Engine::Image* image = icon.Get()) {
        if (!iconPath.empty()) {
            UIModule::SetImageSprite(image, iconPath, spriteName, false);
        }
        // A reused cell may still hold the icon of its last message, so the icon object is
        // switched off when there is no path.
        image->GetGameObject().SetActive(!iconPath.empty());
    }
    GetGameObject().SetActive(true);
    // Clears the alphas left from the last use, so the tip starts out invisible before the fades
    // run.
    SetAlphas(0);
    for (const auto& tween : showAnis) {
        tween->Restart();
    }
}

void MsgMoveCell::ForceHide() {
    for (const auto& tween : forceHideAnis) {
        tween->Restart();
    }
}

void MsgMoveCell::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<MsgMoveCell>("MsgMoveCell");
    // Registering again would add each field a second time, so a filled list ends the call.
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "StartShowTime", &MsgMoveCell::StartShowTime);
    R::AddField(type, "StartMoveY", &MsgMoveCell::StartMoveY);
    R::AddField(type, "StartMoveTime", &MsgMoveCell::StartMoveTime);
    R::AddField(type, "StartMoveSytle", &MsgMoveCell::StartMoveSytle);
    R::AddField(type, "AutoHideDelay", &MsgMoveCell::AutoHideDelay);
    R::AddField(type, "AutoHideTime", &MsgMoveCell::AutoHideTime);
    R::AddField(type, "ForceHideTime", &MsgMoveCell::ForceHideTime);
    R::AddReference(type, "txt", &MsgMoveCell::txt);
    R::AddReference(type, "icon", &MsgMoveCell::icon);
}

} // namespace Quern::UI
