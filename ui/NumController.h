#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <string>

namespace Engine {
class Component;
class Font;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Quern::UI {
class UIAni;
}

// A floating battle number over an entity: chooses font, text, picture, clips, wait and placement by number
// type, runs the clips start (or change), wait, end, and returns its object to the window manager's number
// pool when the end clip has finished.
//
// Types: 1 healing on others, 2 healing on own side, 3 damage on others, 4 damage on own side, 5 critical
// hit on others, 6 critical hit on own side, 7 miss on others, 8 miss on own side. A number started with a
// clear callback is "multi" (an accumulating number).
class NumController : public Engine::Behaviour {
public:
    using Pos = std::array<float, 2>;

    std::string_view TypeName() const override { return "NumController"; }
    static void RegisterFields();

    // Keeps `spCallback` (may be empty), takes the controller's object as the entity, shows a new number and
    // sets scale 1.
    void InitNum(int numType, Engine::Component* controller, int value, std::function<void()> spCallback);
    void showNum(int numType, int value, bool isNew);
    // The start clip, or else the change clip (the end clip when there is none).
    void PlayAni(bool isStart);
    // Listener of the clip player's finish event.
    void OnComplete(const std::string& aniName);
    // Ends the number and gives the object back to the pool.
    void clear();

    int NumType() const { return numType; }
    // The value last shown.
    int Value() const { return value; }
    Engine::GameObject* Entity() const { return entity.Get(); }
    // The clip last asked to play; empty once pooled.
    const std::string& Animation() const { return playing; }
    const std::string& AniStart() const { return aniStart; }
    const std::string& AniChange() const { return aniChange; }
    const std::string& AniEnd() const { return aniEnd; }
    float WaitTime() const { return waitTime; }
    bool Waiting() const { return waitC && !waitC.IsDone(); }

    // Settings, group by group.
    std::string ___Tag1___ = "自己单攻";
    Pos posSingleSelfLoseAndCrit{};
    float posSizeSingleSelfLoseAndCrit = 0;
    Engine::Ref<Engine::Font> fontSelfLose;
    std::string aniSingleSelfLoseStart, aniSingleSelfLoseEnd;
    float timeWaitSingleSelfLose = 0;

    std::string ___Tag2___ = "自己暴击";
    Engine::Ref<Engine::Font> fontSelfCrit;
    std::string imageSelfCritAtlas = "Atlas/BattleAtlas/BattleMainAtlas02";
    std::string imageSelfCritSprite = "TxtCrit";
    std::string aniSingleSelfCritStart, aniSingleSelfCritEnd;
    float timeWaitSingleSelfCrit = 0;

    std::string ___Tag3___ = "自己连攻";
    Pos posMultiSelfLoseAndCrit{};
    float posSizeMultiSelfLoseAndCrit = 0;
    std::string aniMultiSelfLoseStart, aniMultiSelfLoseChange, aniMultiSelfLoseEnd;
    std::string aniMultiSelfCritStart, aniMultiSelfCritChange, aniMultiSelfCritEnd;
    float timeWaitMultiSelf = 0;

    std::string ___Tag4___ = "自己加血";
    Pos posSelfAdd{};
    float posSizeSelfAdd = 0;
    Engine::Ref<Engine::Font> fontSelfAdd;
    std::string aniSelfAddStart, aniSelfAddEnd;
    float timeWaitSelfAdd = 0;

    std::string ___Tag5___ = "自己失误";
    Pos posSelfMiss{};
    float posSizeSelfMiss = 0;
    std::string imageSelfMissAtlas = "Atlas/BattleAtlas/BattleMainAtlas02";
    std::string imageSelfMissSprite = "TxtBloodMiss";
    std::string aniSelfMissStart, aniSelfMissEnd;
    float timeWaitSelfMiss = 0;

    std::string ___Tag6___ = "他人单攻";
    Pos posSingleOtherLoseAndCrit{};
    float posSizeSingleOtherLoseAndCrit = 0;
    Engine::Ref<Engine::Font> fontOtherLose;
    std::string aniSingleOtherLoseStart, aniSingleOtherLoseEnd;
    float timeWaitSingleOtherLose = 0;

    std::string ___Tag7___ = "他人暴击";
    Engine::Ref<Engine::Font> fontOtherCrit;
    std::string imageOtherCritAtlas = "Atlas/BattleAtlas/BattleMainAtlas02";
    std::string imageOtherCritSprite = "TxtCritAlly";
    std::string aniSingleOtherCritStart, aniSingleOtherCritEnd;
    float timeWaitSingleOtherCrit = 0;

    std::string ___Tag8___ = "他人连攻";
    Pos posMultiOtherLoseAndCrit{};
    float posSizeMultiOtherLoseAndCrit = 0;
    std::string aniMultiOtherLoseStart, aniMultiOtherLoseChange, aniMultiOtherLoseEnd;
    std::string aniMultiOtherCritStart, aniMultiOtherCritChange, aniMultiOtherCritEnd;
    float timeWaitMultiOther = 0;

    std::string ___Tag9___ = "他人加血";
    Pos posOtherAdd{};
    float posSizeOtherAdd = 0;
    Engine::Ref<Engine::Font> fontOtherAdd;
    std::string aniOtherAddStart, aniOtherAddEnd;
    float timeWaitOtherAdd = 0;

    std::string ___Tag10___ = "他人失误";
    Pos posOtherMiss{};
    float posSizeOtherMiss = 0;
    std::string imageOtherMissAtlas = "Atlas/BattleAtlas/BattleMainAtlas02";
    std::string imageOtherMissSprite = "TxtBloodMiss";
    std::string aniOtherMissStart, aniOtherMissEnd;
    float timeWaitOtherMiss = 0;

    Engine::Ref<Engine::Text> numText;
    Engine::Ref<Engine::Image> numImage;

protected:
    void OnDisable() override;

private:
    void SetText(Engine::Font* font, const std::string& text);
    void SetPicture(const std::string& atlas, const std::string& sprite);
    void Place(Pos offset, float size);
    void Play(const std::string& clip);
    Engine::Routine WaitThenEnd();

    int numType = 0;
    int value = 0;
    Engine::Ref<Engine::GameObject> entity;
    std::function<void()> spClearCallback;
    Engine::Ref<Quern::UI::UIAni> ani;
    bool listening = false;
    // An empty change clip is none.
    std::string aniStart, aniChange, aniEnd;
    std::string playing;
    Engine::RoutineHandle waitC;
    float waitTime = 0.1f;
};
