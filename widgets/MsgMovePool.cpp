/*
 * Queues messages and shows them one at a time in reusable cells. ShowMsg only appends; Update
 * takes the front message once CanNext is true, and the cell's rise sets that flag again when it
 * completes. Shown cells sit in one list, oldest first, and move to the idle stack when their hide
 * tween calls ReturnCell. TakeCell draws from that stack before it clones the sample.
 */
#include "widgets/MsgMovePool.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "render/audio/AudioHub.h"
#include "widgets/MsgMoveCell.h"

#include <algorithm>

namespace Quern::UI {

void MsgMovePool::ShowMsg(std::string_view msg, std::string_view iconPath, std::string_view spriteName,
                          std::string_view sfxPath) {
    msgWaitList.push_back(
        {std::string(msg), std::string(iconPath), std::string(spriteName), std::string(sfxPath)});
}

std::vector<MsgMoveCell*> MsgMovePool::Cells() const {
    std::vector<MsgMoveCell*> out;
    for (const auto& cell : cells) {
        if (cell) {
            out.push_back(cell.Get());
        }
    }
    return out;
}

void MsgMovePool::Update() {
    if (testMsgCount != 0) {
        for (int k = 0; k < testMsgCount; ++k) {
            ShowMsg(std::to_string(k), "", "", "");
        }
        testMsgCount = 0;
    }
    // Cells destroyed elsewhere leave empty references, which must go before front() and back()
    // are dereferenced below.
    std::erase_if(cells, [](const auto& cell) { return !cell; });
    if (!msgWaitList.empty() && CanNext) {
        // The message is removed only once there is a cell for it; without one it stays queued and
        // is tried again at the next update.
        if (MsgMoveCell* cell = TakeCell()) {
            MsgObject next = std::move(msgWaitList.front());
            msgWaitList.pop_front();
            // Cleared before Show starts the rise, whose completion sets it again.
            CanNext = false;
            cell->Show(next.msg, next.iconPath, next.spriteName);
            if (!next.sfxPath.empty()) {
                BrixFramework::AudioHub::PlayUISfxByPath(next.sfxPath, 0, 1);
            }
            cells.emplace_back(cell);
            // With a limit of 5 the sixth tip makes the oldest fade out. That one stays in the
            // list until its fade ends and it is returned.
            if (static_cast<int>(cells.size()) > msgMaxCount) {
                cells.front().Get()->ForceHide();
            }
        }
    }
    // Older tips stack above the newest, which is rising.
    if (!cells.empty()) {
        const float y = cells.back().Get()->GetTransform().LocalPosition().y;
        // Walks from the second newest back to the oldest. With the newest at y 10 and a
        // cellHeight of 30, the next ones sit at 40 and 70.
        for (size_t i = cells.size() - 1, n = 1; i-- > 0; ++n) {
            cells[i].Get()->GetTransform().SetLocalPosition(
                {0, y + static_cast<float>(n * static_cast<size_t>(cellHeight)), 0});
        }
    }
}

MsgMoveCell* MsgMovePool::TakeCell() {
    MsgMoveCell* cell = nullptr;
    // Idle cells may have been destroyed meanwhile, so empty references are popped until a live
    // one turns up.
    while (cell == nullptr && !poolStack.empty()) {
        cell = poolStack.back().Get();
        poolStack.pop_back();
    }
    if (cell == nullptr) {
        if (!Cell) {
            return nullptr;
        }
        Engine::GameObject& clone = Engine::Template::Instantiate(*Cell.Get());
        cell = clone.GetComponent<MsgMoveCell>();
        // The sample must carry a MsgMoveCell; a clone without one is destroyed at once so that it
        // does not stay in the scene.
        if (cell == nullptr) {
            Engine::Object::DestroyImmediate(&clone);
            return nullptr;
        }
        // Needed for new clones only, in this order: the tweens are built on the graphics found
        // here.
        cell->initControl();
        clone.GetTransform().SetLocalScale({1, 1, 1});
        cell->initAni(*this);
    }
    cell->GetTransform().SetParent(&GetTransform(), false);
    cell->GetTransform().SetLocalPosition({0, 0, 0});
    return cell;
}

void MsgMovePool::ReturnCell(MsgMoveCell* cell) {
    if (cell == nullptr) {
        return;
    }
    if (!poolRoot) {
        Engine::GameObject& root = Engine::GameObject::Create("PoolRoot");
        // The root is inactive, so whatever is parked under it stays hidden.
        root.SetActive(false);
        root.GetTransform().SetParent(&GetTransform(), false);
        root.GetTransform().SetLocalPosition({0, 0, 0});
        poolRoot = &root;
    }
    cell->GetGameObject().SetActive(false);
    cell->GetTransform().SetParent(&poolRoot.Get()->GetTransform(), false);
    // Takes the cell out of the stacking in Update before it becomes available for reuse.
    std::erase_if(cells, [cell](const auto& c) { return c.Get() == cell; });
    poolStack.emplace_back(cell);
}

void MsgMovePool::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<MsgMovePool>("MsgMovePool");
    if (!type.fields.empty()) {
        return;
    }
    R::AddReference(type, "Cell", &MsgMovePool::Cell);
    R::AddField(type, "msgMaxCount", &MsgMovePool::msgMaxCount);
    R::AddField(type, "cellHeight", &MsgMovePool::cellHeight);
}

} // namespace Quern::UI
