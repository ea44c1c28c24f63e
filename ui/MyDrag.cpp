/*
 * Turns pointer events into a drag of a copy of this object. The press asks UIModule for the copy
 * and records how far the pointer is from the item, each drag event moves the copy, and the end of
 * the drag offers this source to the drop targets under the pointer. The copy belongs to
 * UIModule's single drag item, so it is removed by setting that item to null. The window's script
 * is told through its table functions.
 */
#include "ui/MyDrag.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/MyDrop.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Quern::UI {

void MyDrag::Awake() {
    selfRect = GetGameObject().GetComponent<Engine::RectTransform>();
}

void MyDrag::AddFlag(int flag) {
    if (!HasFlag(flag)) {
        flags.push_back(flag);
    }
}

void MyDrag::DelFlag(int flag) {
    std::erase(flags, flag);
}

bool MyDrag::HasFlag(int flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

void MyDrag::OnPointerDown(Engine::PointerEventData& eventData) {
    if (UIModule* module = UIModule::Instance.get()) {
        module->SetDragItem(&GetGameObject());
        Engine::GameObject* copy = module->DragItem();
        // The copy is read back from the module, since OnDrag moves the copy and not this object.
        dragRect = copy != nullptr ? copy->GetComponent<Engine::RectTransform>() : nullptr;
        Engine::RectTransform* root = module->DragCanvas.Get();
        Engine::RectTransform* self = selfRect.Get();
        if (root != nullptr && self != nullptr) {
            if (auto local = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    *root, eventData.position, eventData.EnterEventCamera())) {
                // Keeps the grabbed point under the pointer: with the item at (100, 50) and the
                // press at (90, 45) the offset is (10, 5), so dragging to (200, 100) puts the copy
                // at (210, 105).
                offset = self->AnchoredPosition() - *local;
            }
        }
    }
    TellWindow("OnDragStart");
}

void MyDrag::OnPointerUp(Engine::PointerEventData& eventData) {
    UIModule* module = UIModule::Instance.get();
    Engine::RectTransform* copy = dragRect.Get();
    // A release that ends a drag is left to OnEndDrag, which needs the drag item until the drop is
    // done. The last check leaves the drag item alone when it is no longer the copy made by this
    // press.
    if (eventData.dragging || module == nullptr || copy == nullptr ||
        module->DragItem() != &copy->GetGameObject()) {
        return;
    }
    module->SetDragItem(nullptr);
}

void MyDrag::OnDrag(Engine::PointerEventData& eventData) {
    Engine::RectTransform* rect = dragRect.Get();
    UIModule* module = UIModule::Instance.get();
    Engine::RectTransform* root = module != nullptr ? module->DragCanvas.Get() : nullptr;
    if (rect == nullptr || root == nullptr) {
        return;
    }
    if (auto local = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *root, eventData.position, eventData.EnterEventCamera())) {
        rect->SetAnchoredPosition(offset + *local);
    }
}

void MyDrag::OnEndDrag(Engine::PointerEventData& eventData) {
    // Drop functions run script that may destroy this component, so its life is checked after each
    // hit before any member is used again.
    Engine::Ref<MyDrag> self(this);
    if (Engine::EventSystem* events = Engine::EventSystem::Current()) {
        // Every accepting target under the pointer gets the drop, not just the first one hit.
        for (const Engine::RaycastResult& hit : events->RaycastAll(eventData.position)) {
            Engine::GameObject* go = hit.gameObject.Get();
            MyDrop* drop = go != nullptr ? go->GetComponent<MyDrop>() : nullptr;
            if (drop != nullptr && drop->CanDrop(*this)) {
                drop->OnDropGo(*this);
            }
            if (!self) {
                return;
            }
        }
    }
    if (UIModule* module = UIModule::Instance.get()) {
        module->SetDragItem(nullptr);
    }
    TellWindow("OnDragEnd");
}

void MyDrag::TellWindow(const char* name) {
    if (UIController* window = controller.Get()) {
        window->CallTableFunction(name, uri);
    }
}

} // namespace Quern::UI
