/*
 * Feeds queued tables to pooled cells, starting at most one item per Update. Two flags gate it:
 * readyForNext falls when an item starts and rises through the cell's first callback, and
 * poolHasCell falls when no cell can be had and rises in revertCell. Start raises both. A finished
 * cell is deactivated and kept for reuse.
 */
#include "widgets/FlyIconPool.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "render/effects/LazyEffectPlayer.h"
#include "widgets/FlyEffectCell.h"
#include "widgets/FlyIconCell.h"

#include <algorithm>

namespace Quern::UI {

void FlyIconPool::Start() {
    readyForNext = true;
    poolHasCell = true;
}

int FlyIconPool::FreeCellCount() const {
    // The bool in an entry is true while its cell is free.
    return static_cast<int>(std::ranges::count_if(cellPool, [](const auto& entry) { return entry.second; }));
}

void FlyIconPool::Update() {
    if (!readyForNext || flyDataList.empty() || !poolHasCell) {
        return;
    }
    // Init casts any int to the type, so a value outside the enum gives no cell and the queue just
    // waits.
    BaseFlyCell* cell = flyType == FLY_ITEM_TYPE::Icon     ? getOneCell<FlyIconCell>()
                        : flyType == FLY_ITEM_TYPE::Effect ? getOneCell<FlyEffectCell>()
                                                           : nullptr;
    if (cell == nullptr) {
        return;
    }
    // The item leaves the queue only once a cell is in hand, so a failed attempt loses nothing.
    Engine::LuaTable item = std::move(flyDataList.front());
    flyDataList.pop_front();
    // This must precede startFly, which may call back at once when the cell has nothing to show.
    // Cleared afterwards, the flag would wipe out that go-ahead and stall the queue.
    readyForNext = false;
    if (auto* player = cell->GetGameObject().GetComponent<BrixFramework::EffectSystem::LazyEffectPlayer>()) {
        player->IsSync = true;
    }
    cell->GetGameObject().SetActive(true);
    cell->setFlyData(item);
    item.Release();
    Engine::Ref<FlyIconPool> self(this);
    cell->startFly(
        [self] {
            if (FlyIconPool* pool = self.Get()) {
                pool->readyForNext = true;
            }
        },
        [self](BaseFlyCell* done) {
            if (FlyIconPool* pool = self.Get()) {
                pool->revertCell(done);
            }
        });
}

template <class Cell> BaseFlyCell* FlyIconPool::getOneCell() {
    for (auto& [cell, free] : cellPool) {
        if (free && cell) {
            free = false;
            return cell.Get();
        }
    }
    // Entries whose cell was destroyed would still count against the limit. With a limit of 10 and
    // two of ten cells gone, pruning leaves 8 and makes room for a new clone.
    std::erase_if(cellPool, [](const auto& entry) { return !entry.first; });
    if (static_cast<int>(cellPool.size()) < MaxPoolSize && cellSample) {
        Engine::GameObject& clone = Engine::Template::Instantiate(*cellSample.Get(), contentRoot.Get());
        if (Cell* cell = clone.GetComponent<Cell>()) {
            cell->Init();
            cellPool.emplace_back(cell, false);
            return cell;
        }
        Engine::Object::DestroyImmediate(&clone);
        return nullptr;
    }
    // Keeps Update from searching again every frame until a cell comes back.
    poolHasCell = false;
    return nullptr;
}

void FlyIconPool::revertCell(BaseFlyCell* cell) {
    if (cell == nullptr) {
        return;
    }
    cell->GetGameObject().SetActive(false);
    for (auto& [c, free] : cellPool) {
        if (c.Get() == cell) {
            free = true;
        }
    }
    // Raised even if the cell wasn't found in the pool; if there is still no free cell, the next
    // getOneCell lowers it again.
    poolHasCell = true;
}

void FlyIconPool::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<FlyIconPool>("FlyIconPool");
    if (type.fields.empty()) {
        R::AddReference(type, "contentRoot", &FlyIconPool::contentRoot);
        R::AddReference(type, "cellSample", &FlyIconPool::cellSample);
        R::AddField(type, "MaxPoolSize", &FlyIconPool::MaxPoolSize);
    }
}

} // namespace Quern::UI
