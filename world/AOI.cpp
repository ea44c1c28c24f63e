/*
 * Tracks which markers each watcher has in range and reports changes through one callback.
 * Entities are shared between an id map and the lists a pass walks: watchers, dynamic markers,
 * static grid cells and recently added statics. A timed Update runs OnUpdate, which refreshes
 * positions, drops markers past their leave radius, then tests candidates for entry. A watcher
 * that barely moved looks only at new statics and the dynamic markers; one that moved further
 * searches the nine grid cells around it.
 */
#include "world/AOI.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BrixFramework {

namespace {

// Squared, to be compared with squared radii without a square root. The y of a Vector2 holds world
// z here.
float QuadDistance(Engine::Vector2 a, Engine::Vector2 b) {
    const float dx = a.x - b.x;
    const float dz = a.y - b.y;
    return dx * dx + dz * dz;
}

// Two's complement wrap of a 64-bit value to 32 bits.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

template <class List> void Erase(List& list, const AOI::AOIEntity* entity) {
    std::erase_if(list, [entity](const auto& e) { return e.get() == entity; });
}

} // namespace

// Cell (1, -1) gives 1000000 + 999 + 1000000000 = 1001000999. Distant cells can share a key, which
// only adds candidates, as TestEnter still measures the distance.
int AOI::GetGridIndex(int cellX, int cellZ) {
    const int32_t z = Wrap32(static_cast<int64_t>(cellZ) + GRID_OFFSET) % GRIDZ_OFFSET;
    return Wrap32(static_cast<int64_t>(cellX) * GRIDZ_OFFSET + z + 1000000000);
}

// With size 50, 120 falls in cell 2, while 30 and -30 both fall in cell 0. A NaN fails the
// comparison below and ends at the low limit, so the cast gets a value an int can hold.
int AOI::CellOf(float coordinate) const {
    // Truncated toward zero; out-of-range cells stay at the integer range's ends.
    const double cell = std::trunc(static_cast<double>(coordinate) / static_cast<double>(_staticGridSize));
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return static_cast<int>(cell > low ? std::min(cell, high) : low);
}

void AOI::SetDefaultRadius(float enterRadius, float leaveRadius) {
    _defaultEnterRadiusQuad = enterRadius * enterRadius;
    // The leave radius is raised to the enter radius if smaller: (10, 5) stores 100 for both.
    const float leave = std::max(enterRadius, leaveRadius);
    _defaultLeaveRadiusQuad = leave * leave;
}

// A type set here no longer follows the defaults, whenever those are changed.
void AOI::SetTypeRadius(int typeId, float enterRadius, float leaveRadius) {
    _type2EnterRadiusQuad[typeId] = enterRadius * enterRadius;
    _type2LeaveRadiusQuad[typeId] = leaveRadius * leaveRadius;
}

float AOI::EnterRadiusQuad(int typeId) const {
    auto it = _type2EnterRadiusQuad.find(typeId);
    return it != _type2EnterRadiusQuad.end() ? it->second : _defaultEnterRadiusQuad;
}

float AOI::LeaveRadiusQuad(int typeId) const {
    auto it = _type2LeaveRadiusQuad.find(typeId);
    return it != _type2LeaveRadiusQuad.end() ? it->second : _defaultLeaveRadiusQuad;
}

int AOI::AddAOIEntity(bool isWatcher, bool isStatic, int typeId, int entityId, float posX, float posZ) {
    // A known id keeps its existing entity, and the other arguments are ignored.
    if (_entitiesMap.contains(entityId)) {
        return entityId;
    }
    auto entity = std::make_shared<AOIEntity>();
    entity->Id = entityId;
    entity->typeId = typeId;
    entity->IsWatcher = isWatcher;
    entity->IsStatic = isStatic;
    entity->CurPos = {posX, posZ};
    _entitiesMap.emplace(entityId, entity);
    if (isStatic) {
        entity->cellKey = GetGridIndex(CellOf(posX), CellOf(posZ));
        _staticMarkerGridMap[entity->cellKey].push_back(entity);
        // Also queued for the next pass, so that watchers standing still, which skip the grid, get
        // to test it.
        _candidaterStaticCache.push_back(entity);
    } else {
        _dynamicMarkers.push_back(entity);
    }
    if (isWatcher) {
        _watchers.push_back(entity);
    }
    return entityId;
}

void AOI::RemoveAOIEntity(int entityId) {
    auto found = _entitiesMap.find(entityId);
    if (found == _entitiesMap.end()) {
        return;
    }
    AOIEntity* entity = found->second.get();
    // Watchers are markers too: their marker entry goes with them, so no one keeps seeing a removed id.
    if (entity->IsStatic) {
        // Uses the key stored on adding, since CurPos may have been changed afterwards.
        if (auto cell = _staticMarkerGridMap.find(entity->cellKey); cell != _staticMarkerGridMap.end()) {
            Erase(cell->second, entity);
        }
        Erase(_candidaterStaticCache, entity);
    } else {
        Erase(_dynamicMarkers, entity);
    }
    if (entity->IsWatcher) {
        // A watcher can hold itself here, and that shared pointer would keep it alive for good.
        entity->interest.clear();
        Erase(_watchers, entity);
    }
    // Comes last: the raw pointer used above relies on the map's ownership.
    _entitiesMap.erase(found);
}

void AOI::SetDynamicEntityTransform(int entityId, Engine::Transform* transform) {
    auto found = _entitiesMap.find(entityId);
    if (found != _entitiesMap.end() && !found->second->IsStatic) {
        found->second->posTransform = transform;
    }
}

// For a dynamic entity with a live transform, the next pass overwrites this position.
void AOI::OnUpdateEntityPos(int entityid, float x, float z) {
    if (auto found = _entitiesMap.find(entityid); found != _entitiesMap.end()) {
        found->second->CurPos = {x, z};
    }
}

// Sends no leave events; radii and callback stay set.
void AOI::ClearAll() {
    // A watcher holds itself in its interest list.
    for (const auto& watcher : _watchers) {
        watcher->interest.clear();
    }
    _entitiesMap.clear();
    _watchers.clear();
    _staticMarkerGridMap.clear();
    _dynamicMarkers.clear();
    _candidaterStaticCache.clear();
}

std::vector<int> AOI::InterestOf(int watcherId) const {
    std::vector<int> ids;
    if (auto found = _entitiesMap.find(watcherId); found != _entitiesMap.end()) {
        for (const auto& marker : found->second->interest) {
            ids.push_back(marker->Id);
        }
    }
    return ids;
}

void AOI::Update() {
    const float now = Engine::Time::TimeSinceStart();
    if (now > preUpdateTime + UpdateInternal) {
        // Set to the current time rather than advanced by the interval, so a long frame leads to
        // one pass, not several.
        preUpdateTime = now;
        OnUpdate();
    }
}

void AOI::OnUpdate() {
    for (const auto& marker : _dynamicMarkers) {
        if (Engine::Transform* t = marker->posTransform.Get()) {
            const Engine::Vector3 p = t->Position();
            marker->CurPos = {p.x, p.z};
        }
    }
    // Event handlers may add or remove entities: walk a snapshot, and keep each entity alive while in use.
    const auto watchers = _watchers;
    for (const auto& watcherRef : watchers) {
        AOIEntity& watcher = *watcherRef;
        // Skips a watcher that a handler removed during this pass, even if its id now belongs to a
        // new entity.
        if (!_entitiesMap.contains(watcher.Id) || _entitiesMap.at(watcher.Id) != watcherRef) {
            continue;
        }
        if (Engine::Transform* t = watcher.IsStatic ? nullptr : watcher.posTransform.Get()) {
            const Engine::Vector3 p = t->Position();
            watcher.CurPos = {p.x, p.z};
        }
        // 4 is a squared distance, so 2 units. PrePos changes only on a full search, so small
        // steps add up: four steps of 0.5 in one direction trigger it.
        const bool barelyMoved = QuadDistance(watcher.CurPos, watcher.PrePos) < 4;
        // Walks backwards so that erasing shifts only entries already visited. The check inside
        // covers a handler that shortened the list.
        for (int i = static_cast<int>(watcher.interest.size()) - 1; i >= 0; --i) {
            if (i >= static_cast<int>(watcher.interest.size())) {
                continue;
            }
            const std::shared_ptr<AOIEntity> marker = watcher.interest[i];
            if (!(QuadDistance(watcher.CurPos, marker->CurPos) < LeaveRadiusQuad(marker->typeId))) {
                // Erased before sending, so a handler that asks for the interest list sees the
                // change.
                watcher.interest.erase(watcher.interest.begin() + i);
                Send(false, watcher, *marker);
            }
        }
        if (barelyMoved) {
            for (const auto& marker : std::vector(_candidaterStaticCache)) {
                TestEnter(watcher, marker);
            }
        } else {
            watcher.PrePos = watcher.CurPos;
            const int cx = CellOf(watcher.CurPos.x);
            const int cz = CellOf(watcher.CurPos.y);
            // These cells hold the statics in range as long as the cell size is at least the enter
            // radius, as with the defaults of 50 and 50.
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const int key = GetGridIndex(Wrap32(static_cast<int64_t>(cx) + dx),
                                                 Wrap32(static_cast<int64_t>(cz) + dz));
                    if (auto cell = _staticMarkerGridMap.find(key); cell != _staticMarkerGridMap.end()) {
                        for (const auto& marker : std::vector(cell->second)) {
                            TestEnter(watcher, marker);
                        }
                    }
                }
            }
        }
        for (const auto& marker : std::vector(_dynamicMarkers)) {
            TestEnter(watcher, marker);
        }
    }
    // Emptied only after the watcher loop, because each watcher that barely moved reads it.
    _candidaterStaticCache.clear();
}

void AOI::TestEnter(AOIEntity& watcher, const std::shared_ptr<AOIEntity>& marker) {
    const auto& list = watcher.interest;
    // A marker already listed gets no second enter event. By default it enters below 50 units and
    // leaves at about 54.8, so small movements at the edge cause no stream of events.
    if (std::find(list.begin(), list.end(), marker) != list.end()) {
        return;
    }
    if (QuadDistance(watcher.CurPos, marker->CurPos) < EnterRadiusQuad(marker->typeId)) {
        watcher.interest.push_back(marker);
        Send(true, watcher, *marker);
    }
}

void AOI::Send(bool isEntry, const AOIEntity& watcher, const AOIEntity& marker) const {
    // Interest lists change even with no callback set; one set later isn't told of markers already
    // inside.
    if (_luaAOICallback) {
        // A copy: the handler may replace the callback while it runs.
        const Callback callback = _luaAOICallback;
        callback(isEntry, watcher.Id, marker.typeId, marker.Id);
    }
}

} // namespace BrixFramework
