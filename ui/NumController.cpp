/*
 * Shows one floating number or picture near a target and plays its clips until it is handed back
 * to UIModule. InitNum stores the callback and target, then showNum picks font, picture, clips,
 * wait time and placement from the type, and PlayAni starts the clip. When a clip other than the
 * end clip finishes, a routine waits and plays the end clip, whose finish leads to clear. The
 * chosen clips and wait time are kept in members, so showNum must run before PlayAni. A stored
 * callback also selects the multi-hit settings.
 */
#include "ui/NumController.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Font.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "ui/IntegerToString.h"
#include "ui/UIAni.h"
#include "ui/UIModule.h"

#include <utility>

// Names are the keys of the template fields and equal the member names. Fonts and the two child
// components are registered as references, while atlases, sprites and clips are plain values.
void NumController::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    using C = NumController;
    if (R::Find("NumController") != nullptr) {
        return;
    }
    R::Type& t = R::RegisterType<C>("NumController");
    R::AddField(t, "___Tag1___", &C::___Tag1___);
    R::AddField(t, "posSingleSelfLoseAndCrit", &C::posSingleSelfLoseAndCrit);
    R::AddField(t, "posSizeSingleSelfLoseAndCrit", &C::posSizeSingleSelfLoseAndCrit);
    R::AddReference(t, "fontSelfLose", &C::fontSelfLose);
    R::AddField(t, "aniSingleSelfLoseStart", &C::aniSingleSelfLoseStart);
    R::AddField(t, "aniSingleSelfLoseEnd", &C::aniSingleSelfLoseEnd);
    R::AddField(t, "timeWaitSingleSelfLose", &C::timeWaitSingleSelfLose);
    R::AddField(t, "___Tag2___", &C::___Tag2___);
    R::AddReference(t, "fontSelfCrit", &C::fontSelfCrit);
    R::AddField(t, "imageSelfCritAtlas", &C::imageSelfCritAtlas);
    R::AddField(t, "imageSelfCritSprite", &C::imageSelfCritSprite);
    R::AddField(t, "aniSingleSelfCritStart", &C::aniSingleSelfCritStart);
    R::AddField(t, "aniSingleSelfCritEnd", &C::aniSingleSelfCritEnd);
    R::AddField(t, "timeWaitSingleSelfCrit", &C::timeWaitSingleSelfCrit);
    R::AddField(t, "___Tag3___", &C::___Tag3___);
    R::AddField(t, "posMultiSelfLoseAndCrit", &C::posMultiSelfLoseAndCrit);
    R::AddField(t, "posSizeMultiSelfLoseAndCrit", &C::posSizeMultiSelfLoseAndCrit);
    R::AddField(t, "aniMultiSelfLoseStart", &C::aniMultiSelfLoseStart);
    R::AddField(t, "aniMultiSelfLoseChange", &C::aniMultiSelfLoseChange);
    R::AddField(t, "aniMultiSelfLoseEnd", &C::aniMultiSelfLoseEnd);
    R::AddField(t, "aniMultiSelfCritStart", &C::aniMultiSelfCritStart);
    R::AddField(t, "aniMultiSelfCritChange", &C::aniMultiSelfCritChange);
    R::AddField(t, "aniMultiSelfCritEnd", &C::aniMultiSelfCritEnd);
    R::AddField(t, "timeWaitMultiSelf", &C::timeWaitMultiSelf);
    R::AddField(t, "___Tag4___", &C::___Tag4___);
    R::AddField(t, "posSelfAdd", &C::posSelfAdd);
    R::AddField(t, "posSizeSelfAdd", &C::posSizeSelfAdd);
    R::AddReference(t, "fontSelfAdd", &C::fontSelfAdd);
    R::AddField(t, "aniSelfAddStart", &C::aniSelfAddStart);
    R::AddField(t, "aniSelfAddEnd", &C::aniSelfAddEnd);
    R::AddField(t, "timeWaitSelfAdd", &C::timeWaitSelfAdd);
    R::AddField(t, "___Tag5___", &C::___Tag5___);
    R::AddField(t, "posSelfMiss", &C::posSelfMiss);
    R::AddField(t, "posSizeSelfMiss", &C::posSizeSelfMiss);
    R::AddField(t, "imageSelfMissAtlas", &C::imageSelfMissAtlas);
    R::AddField(t, "imageSelfMissSprite", &C::imageSelfMissSprite);
    R::AddField(t, "aniSelfMissStart", &C::aniSelfMissStart);
    R::AddField(t, "aniSelfMissEnd", &C::aniSelfMissEnd);
    R::AddField(t, "timeWaitSelfMiss", &C::timeWaitSelfMiss);
    R::AddField(t, "___Tag6___", &C::___Tag6___);
    R::AddField(t, "posSingleOtherLoseAndCrit", &C::posSingleOtherLoseAndCrit);
    R::AddField(t, "posSizeSingleOtherLoseAndCrit", &C::posSizeSingleOtherLoseAndCrit);
    R::AddReference(t, "fontOtherLose", &C::fontOtherLose);
    R::AddField(t, "aniSingleOtherLoseStart", &C::aniSingleOtherLoseStart);
    R::AddField(t, "aniSingleOtherLoseEnd", &C::aniSingleOtherLoseEnd);
    R::AddField(t, "timeWaitSingleOtherLose", &C::timeWaitSingleOtherLose);
    R::AddField(t, "___Tag7___", &C::___Tag7___);
    R::AddReference(t, "fontOtherCrit", &C::fontOtherCrit);
    R::AddField(t, "imageOtherCritAtlas", &C::imageOtherCritAtlas);
    R::AddField(t, "imageOtherCritSprite", &C::imageOtherCritSprite);
    R::AddField(t, "aniSingleOtherCritStart", &C::aniSingleOtherCritStart);
    R::AddField(t, "aniSingleOtherCritEnd", &C::aniSingleOtherCritEnd);
    R::AddField(t, "timeWaitSingleOtherCrit", &C::timeWaitSingleOtherCrit);
    R::AddField(t, "___Tag8___", &C::___Tag8___);
    R::AddField(t, "posMultiOtherLoseAndCrit", &C::posMultiOtherLoseAndCrit);
    R::AddField(t, "posSizeMultiOtherLoseAndCrit", &C::posSizeMultiOtherLoseAndCrit);
    R::AddField(t, "aniMultiOtherLoseStart", &C::aniMultiOtherLoseStart);
    R::AddField(t, "aniMultiOtherLoseChange", &C::aniMultiOtherLoseChange);
    R::AddField(t, "aniMultiOtherLoseEnd", &C::aniMultiOtherLoseEnd);
    R::AddField(t, "aniMultiOtherCritStart", &C::aniMultiOtherCritStart);
    R::AddField(t, "aniMultiOtherCritChange", &C::aniMultiOtherCritChange);
    R::AddField(t, "aniMultiOtherCritEnd", &C::aniMultiOtherCritEnd);
    R::AddField(t, "timeWaitMultiOther", &C::timeWaitMultiOther);
    R::AddField(t, "___Tag9___", &C::___Tag9___);
    R::AddField(t, "posOtherAdd", &C::posOtherAdd);
    R::AddField(t, "posSizeOtherAdd", &C::posSizeOtherAdd);
    R::AddReference(t, "fontOtherAdd", &C::fontOtherAdd);
    R::AddField(t, "aniOtherAddStart", &C::aniOtherAddStart);
    R::AddField(t, "aniOtherAddEnd", &C::aniOtherAddEnd);
    R::AddField(t, "timeWaitOtherAdd", &C::timeWaitOtherAdd);
    R::AddField(t, "___Tag10___", &C::___Tag10___);
    R::AddField(t, "posOtherMiss", &C::posOtherMiss);
    R::AddField(t, "posSizeOtherMiss", &C::posSizeOtherMiss);
    R::AddField(t, "imageOtherMissAtlas", &C::imageOtherMissAtlas);
    R::AddField(t, "imageOtherMissSprite", &C::imageOtherMissSprite);
    R::AddField(t, "aniOtherMissStart", &C::aniOtherMissStart);
    R::AddField(t, "aniOtherMissEnd", &C::aniOtherMissEnd);
    R::AddField(t, "timeWaitOtherMiss", &C::timeWaitOtherMiss);
    R::AddReference(t, "numText", &C::numText);
    R::AddReference(t, "numImage", &C::numImage);
}

void NumController::InitNum(int type, Engine::Component* controller, int v,
                            std::function<void()> spCallback) {
    // Both members are set before showNum, which reads the callback to choose between single and
    // multi settings and, through Place, reads the target. A null controller leaves no target, so
    // the number is not moved.
    spClearCallback = std::move(spCallback);
    entity = controller != nullptr ? &controller->GetGameObject() : nullptr;
    showNum(type, v, true);
    GetTransform().SetLocalScale(Engine::Vector3::One());
}

void NumController::SetText(Engine::Font* font, const std::string& text) {
    if (Engine::Text* t = numText.Get()) {
        t->SetFont(font);
        t->SetText(text);
    }
}

void NumController::SetPicture(const std::string& atlas, const std::string& sprite) {
    Quern::UI::UIModule::SetImageSprite(numImage.Get(), atlas, sprite, true);
}

// Odd types use the "other" settings and even ones the "self" settings: 1 and 2 are add, 3 and 4
// lose, 5 and 6 crit, 7 and 8 miss. Type 6 with a callback thus takes the self crit font and
// picture and the multi self crit clips. With isNew false the content and clips change but the
// number stays where it is.
void NumController::showNum(int type, int v, bool isNew) {
    numType = type;
    value = v;
    // The local pointer keeps the string alive while it is used below; for a value outside the
    // cache, such as 12345, it is the only owner.
    const BrixFramework::IntegerToString::Text text = BrixFramework::IntegerToString::GetStringValue(v);
    Pos offset{};
    float size = 0;
    const bool other = type % 2 == 1;
    const bool multi = static_cast<bool>(spClearCallback);
    switch (type) {
    case 1:
    case 2:
        SetText(other ? fontOtherAdd.Get() : fontSelfAdd.Get(), *text);
        aniStart = other ? aniOtherAddStart : aniSelfAddStart;
        aniEnd = other ? aniOtherAddEnd : aniSelfAddEnd;
        waitTime = other ? timeWaitOtherAdd : timeWaitSelfAdd;
        // With no change clip, PlayAni(false) goes straight to the end clip.
        aniChange.clear();
        offset = other ? posOtherAdd : posSelfAdd;
        size = other ? posSizeOtherAdd : posSizeSelfAdd;
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        const bool crit = type >= 5;
        // Only critical numbers set a picture next to the digits; lose numbers leave the image
        // untouched.
        if (crit) {
            SetText(other ? fontOtherCrit.Get() : fontSelfCrit.Get(), *text);
            SetPicture(other ? imageOtherCritAtlas : imageSelfCritAtlas,
                       other ? imageOtherCritSprite : imageSelfCritSprite);
        } else {
            SetText(other ? fontOtherLose.Get() : fontSelfLose.Get(), *text);
        }
        if (multi) {
            if (other) {
                aniStart = crit ? aniMultiOtherCritStart : aniMultiOtherLoseStart;
                aniChange = crit ? aniMultiOtherCritChange : aniMultiOtherLoseChange;
                aniEnd = crit ? aniMultiOtherCritEnd : aniMultiOtherLoseEnd;
            } else {
                aniStart = crit ? aniMultiSelfCritStart : aniMultiSelfLoseStart;
                aniChange = crit ? aniMultiSelfCritChange : aniMultiSelfLoseChange;
                aniEnd = crit ? aniMultiSelfCritEnd : aniMultiSelfLoseEnd;
            }
            // Multi numbers share one wait time per side for lose and crit, whereas single ones
            // have a separate time for each.
            waitTime = other ? timeWaitMultiOther : timeWaitMultiSelf;
            offset = other ? posMultiOtherLoseAndCrit : posMultiSelfLoseAndCrit;
            size = other ? posSizeMultiOtherLoseAndCrit : posSizeMultiSelfLoseAndCrit;
        } else {
            if (other) {
                aniStart = crit ? aniSingleOtherCritStart : aniSingleOtherLoseStart;
                aniEnd = crit ? aniSingleOtherCritEnd : aniSingleOtherLoseEnd;
                waitTime = crit ? timeWaitSingleOtherCrit : timeWaitSingleOtherLose;
            } else {
                aniStart = crit ? aniSingleSelfCritStart : aniSingleSelfLoseStart;
                aniEnd = crit ? aniSingleSelfCritEnd : aniSingleSelfLoseEnd;
                waitTime = crit ? timeWaitSingleSelfCrit : timeWaitSingleSelfLose;
            }
            // Critical numbers share the placement of damage numbers.
            offset = other ? posSingleOtherLoseAndCrit : posSingleSelfLoseAndCrit;
            size = other ? posSizeSingleOtherLoseAndCrit : posSizeSingleSelfLoseAndCrit;
        }
        break;
    }
    case 7:
    case 8:
        SetPicture(other ? imageOtherMissAtlas : imageSelfMissAtlas,
                   other ? imageOtherMissSprite : imageSelfMissSprite);
        aniStart = other ? aniOtherMissStart : aniSelfMissStart;
        aniEnd = other ? aniOtherMissEnd : aniSelfMissEnd;
        waitTime = other ? timeWaitOtherMiss : timeWaitSelfMiss;
        offset = other ? posOtherMiss : posSelfMiss;
        size = other ? posSizeOtherMiss : posSizeSelfMiss;
        break;
    // An unknown type keeps the earlier clips and wait time; if new, it is placed on the target
    // with no offset or scatter.
    default:
        break;
    }
    // An update of a running number must not scatter it again, so only a new one is placed.
    if (isNew) {
        Place(offset, size);
    }
}

// Converts the target's position to the world camera's viewport, shifts it there and converts the
// result back through the UI camera. Offset and size are therefore fractions of the viewport, not
// pixels or world units.
void NumController::Place(Pos offset, float size) {
    const float r1 = Engine::Random::Range(0.0f, size);
    const float r2 = Engine::Random::Range(0.0f, size);
    Engine::Camera* world = Engine::CameraList::RigMain();
    Engine::Camera* ui = Quern::UI::UIModule::Get2DCamera();
    Engine::GameObject* target = entity.Get();
    // Without a world or UI camera there is nothing to place against: the number keeps its position.
    if (world == nullptr || ui == nullptr || target == nullptr) {
        return;
    }
    const Engine::Vector3 v = world->WorldToViewportPoint(target->GetTransform().Position());
    // Subtracting half the size centres the random scatter on the offset. With v.x 0.5, offset
    // 0.1, size 0.2 and r1 0.05, x becomes 0.5 + 0.1 + (0.05 - 0.1) = 0.55. The depth from the
    // world camera is passed on unchanged.
    const Engine::Vector3 p{v.x + offset[0] + (r1 - size * 0.5f), v.y + offset[1] + (r2 - size * 0.5f), v.z};
    GetTransform().SetPosition(ui->ViewportToWorldPoint(p));
}

// True plays the start clip; false plays the change clip, or the end clip when there is no change
// clip. The listener is added on the first call only, since a second one would handle each finish
// twice.
void NumController::PlayAni(bool isStart) {
    if (!listening) {
        ani = GetGameObject().GetComponent<Quern::UI::UIAni>();
        if (Quern::UI::UIAni* a = ani.Get()) {
            // The animation component holds the listener, so it captures a Ref and does nothing
            // once this component is gone.
            Engine::Ref<NumController> self(this);
            a->onFinish.AddListener([self](const std::string& name) {
                if (NumController* n = self.Get()) {
                    n->OnComplete(name);
                }
            });
        }
        listening = true;
    }
    // A wait left from the previous clip would otherwise start the end clip in the middle of the
    // new one.
    StopRoutine(waitC);
    waitC = {};
    Play(isStart ? aniStart : (!aniChange.empty() ? aniChange : aniEnd));
}

void NumController::Play(const std::string& clip) {
    playing = clip;
    if (Quern::UI::UIAni* a = ani.Get()) {
        a->startAni(clip, false);
    }
}

// Clips are told apart by name alone: the end clip finishes the number, and any other name starts
// the wait. A start or change clip named like aniEnd would therefore clear the number without
// waiting.
void NumController::OnComplete(const std::string& aniName) {
    if (aniName == aniEnd) {
        clear();
        return;
    }
    // Each finished clip restarts the wait, so a number that is changed again stays for the full
    // waitTime after its latest change clip.
    StopRoutine(waitC);
    waitC = StartRoutine(WaitThenEnd());
}

Engine::Routine NumController::WaitThenEnd() {
    // Copied before the wait, so a showNum during it does not alter which clip this routine plays.
    const std::string end = aniEnd;
    co_await Engine::WaitForSeconds{waitTime};
    // The handle is dropped before Play, so that code reached from there does not try to stop the
    // routine it is running in.
    waitC = {};
    Play(end);
}

// Reached from the finished end clip and from OnDisable. The pending wait is stopped first, so it
// can't play a clip on an object that has been given back.
void NumController::clear() {
    StopRoutine(waitC);
    waitC = {};
    entity = nullptr;
    // Taken first: the callback may start another number on this object.
    if (auto callback = std::exchange(spClearCallback, {})) {
        callback();
    }
    if (Quern::UI::UIAni* a = ani.Get()) {
        a->clear();
    }
    playing.clear();
    // Handing the object back comes last, after the target, callback and animation state of this
    // use have been dropped.
    Quern::UI::UIModule::GiveNum(&GetGameObject());
}

// Covers an object switched off before its end clip finished: the callback still runs and the
// object still goes back to UIModule.
void NumController::OnDisable() {
    clear();
}
