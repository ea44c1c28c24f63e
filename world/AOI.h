#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector2.h"
#include "foundation/SingletonManagerBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace BrixFramework {

// Tells the scripts when a marker comes within a watcher's enter radius and when it goes past its leave
// radius, on the ground plane, once every `UpdateInternal` seconds. Static markers sit in a coarse grid.
class AOI : public SingletonManagerBehaviour<AOI> {
public:
    // (isEntry, watcherId, markerTypeId, markerId).
    using Callback = std::function<void(bool, int, int, int)>;

    struct AOIEntity {
        int Id = 0;
        int typeId = 0;
        bool IsWatcher = false;
        bool IsStatic = false;
        Engine::Vector2 CurPos;
        Engine::Vector2 PrePos;
        Engine::Ref<Engine::Transform> posTransform;
        // The grid cell a static entity was put in when added.
        int cellKey = 0;
        // A watcher's markers now inside its area.
        std::vector<std::shared_ptr<AOIEntity>> interest;
    };

    static constexpr int GRID_OFFSET = 1000;
    static constexpr int GRIDZ_OFFSET = 1000000;

    ~AOI() override { ClearAll(); }
    std::string_view TypeName() const override { return "AOI"; }

    float UpdateInternal = 0.2f;

    void SetDefaultRadius(float enterRadius, float leaveRadius);
    void SetTypeRadius(int typeId, float enterRadius, float leaveRadius);
    void SetStaticGridSize(float gSize) { _staticGridSize = gSize; }
    void SetLuaCallback(Callback callback) { _luaAOICallback = std::move(callback); }
    int AddAOIEntity(bool isWatcher, bool isStatic, int typeId, int entityId, float posX, float posZ);
    void RemoveAOIEntity(int entityId);
    void SetDynamicEntityTransform(int entityId, Engine::Transform* transform);
    void OnUpdateEntityPos(int entityid, float x, float z);
    void ClearAll();
    void OnUpdate();

    // Key of a grid cell: cellX x 1000000 + ((cellZ + 1000) mod 1000000) + 1000000000, wrapping at 32 bits.
    static int GetGridIndex(int cellX, int cellZ);
    // A watcher's interest list, by ids in list order; empty for other ids.
    std::vector<int> InterestOf(int watcherId) const;

protected:
    void Update() override;

private:
    int CellOf(float coordinate) const;
    float EnterRadiusQuad(int typeId) const;
    float LeaveRadiusQuad(int typeId) const;
    void TestEnter(AOIEntity& watcher, const std::shared_ptr<AOIEntity>& marker);
    void Send(bool isEntry, const AOIEntity& watcher, const AOIEntity& marker) const;

    float preUpdateTime = 0;
    std::unordered_map<int, std::shared_ptr<AOIEntity>> _entitiesMap;
    std::vector<std::shared_ptr<AOIEntity>> _watchers;
    float _staticGridSize = 50;
    std::unordered_map<int, std::vector<std::shared_ptr<AOIEntity>>> _staticMarkerGridMap;
    std::vector<std::shared_ptr<AOIEntity>> _dynamicMarkers;
    float _defaultEnterRadiusQuad = 2500;
    float _defaultLeaveRadiusQuad = 3000;
    std::unordered_map<int, float> _type2EnterRadiusQuad;
    std::unordered_map<int, float> _type2LeaveRadiusQuad;
    Callback _luaAOICallback;
    std::vector<std::shared_ptr<AOIEntity>> _candidaterStaticCache;
};

} // namespace BrixFramework
