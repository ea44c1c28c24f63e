#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace Quern::Entity {
class EntityController;
}

// A floating battle number over an entity; returns its object to the window manager's number pool when
// cleared.
class NumController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "NumController"; }

    // Starts a new number for `entity` at scale 1; `clearCallback` (may be empty) runs once on clear.
    void InitNum(int numType, Quern::Entity::EntityController* entity, int value,
                 std::function<void()> clearCallback);
    void showNum(int numType, int value, bool isNew);
    // The start animation, or the change animation.
    void PlayAni(bool isStart);
    // Runs and drops the clear callback, forgets the entity and goes back to the number pool.
    void clear();

    int NumType() const { return numType; }
    int Value() const { return value; }
    const std::string& Text() const { return text; }
    // "start", "change" or "" after clear.
    const std::string& Animation() const { return animation; }
    Quern::Entity::EntityController* Entity() const;

private:
    int numType = 0;
    int value = 0;
    std::string text;
    std::string animation;
    Engine::Ref<Engine::Behaviour> entity;
    std::function<void()> clearCallback;
};
