#include "ui/NumController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "entity/EntityController.h"
#include "ui/UIModule.h"

#include <utility>

using Quern::Entity::EntityController;

EntityController* NumController::Entity() const {
    return dynamic_cast<EntityController*>(entity.Get());
}

void NumController::InitNum(int type, EntityController* target, int v, std::function<void()> onClear) {
    clearCallback = std::move(onClear);
    entity = target;
    GetTransform().SetLocalScale(Engine::Vector3::One());
    showNum(type, v, true);
}

void NumController::showNum(int type, int v, bool isNew) {
    numType = type;
    value = v;
    text = std::to_string(v);
    if (isNew) {
        if (EntityController* e = Entity(); e != nullptr && e->topRoot) {
            GetTransform().SetPosition(e->topRoot->Position());
        }
    }
}

void NumController::PlayAni(bool isStart) {
    animation = isStart ? "start" : "change";
}

void NumController::clear() {
    // Taken first: the callback may start another number on this controller.
    if (auto onClear = std::exchange(clearCallback, {})) {
        onClear();
    }
    entity = nullptr;
    animation.clear();
    if (auto* module = Quern::UI::UIModule::Instance.get()) {
        module->NumDict.push(&GetGameObject());
    }
}
