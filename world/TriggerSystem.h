#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector2.h"
#include "foundation/SingletonManagerBehaviour.h"
#include "world/BaseTrigger.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace BrixFramework {

class Box2DTrigger;
class CircleTrigger;
class TriggerController;

// Tests the player's ground position against circles and turned rectangles every `UpdateInternal` seconds
// once the player has moved: script triggers (ids above 0) call the script's functions, scene triggers (ids
// 0 and below) their controller. All enters of a tick come before its exits.
class TriggerSystem : public SingletonManagerBehaviour<TriggerSystem> {
public:
    using Callback = std::function<void(int)>;

    static constexpr int INVALID_TRIGGER_ID = 0;
    static constexpr int TRIGGER_TYPE_CIRCLE = 1;
    static constexpr int TRIGGER_TYPE_BOX_2D = 2;

    TriggerSystem();
    ~TriggerSystem() override;
    std::string_view TypeName() const override { return "TriggerSystem"; }

    float UpdateInternal = 0.2f;
    float UpdateDis = 0.1f;
    int PoolSize = 30;

    // The script surface: each reaches the one instance.
    static void SetPlayer(Engine::Transform* player);
    static void SetEnabledStatic(bool enabled);
    static void SetCallback(Callback enterCB, Callback exitCB);
    static void AddCircleTrigger(int id, float centerX, float centerY, float radius);
    static void AddBox2DTrigger(int id, float centerX, float centerY, float width, float height, float angle);
    static void RemoveTrigger(int id);
    static void ClearAllTriggers();
    // Development aid: 100 random script triggers under ids 0 to 99, circles or turned boxes in equal
    // chance, centred at whole coordinates in [-500, 500).
    static void Test();

    // Scene triggers under the next automatic id; the invalid id when that id is taken.
    int AddCircleTrigger(float centerX, float centerY, float radius, TriggerController* ctrl);
    int AddBox2DTrigger(float centerX, float centerY, float width, float height, float angle,
                        TriggerController* ctrl);
    // A scene trigger again under its stored id; false when the id is taken.
    bool AddCircleTrigger(int id, float centerX, float centerY, float radius, TriggerController* ctrl);
    bool AddBox2DTrigger(int id, float centerX, float centerY, float width, float height, float angle,
                         TriggerController* ctrl);
    void OnUpdate(float posX, float posY);

    const std::vector<int>& TriggeringIds() const { return triggeringIds; }
    bool HasTrigger(int id) const { return allTriggers.contains(id); }
    const BaseTrigger* FindTrigger(int id) const {
        auto found = allTriggers.find(id);
        return found != allTriggers.end() ? found->second.get() : nullptr;
    }
    int PooledCircles() const { return static_cast<int>(circleTriggersPool.size()); }
    int PooledBoxes() const { return static_cast<int>(boxTriggerPool.size()); }
    // Next automatic id as the system would hand it out; for tests of the wrap.
    void SetCurAutoID(int value) { curAutoID = value; }
    int GetAutoID();

protected:
    void Update() override;

private:
    bool Register(std::shared_ptr<BaseTrigger> trigger);
    std::shared_ptr<CircleTrigger> TakeCircle(int id, float centerX, float centerY, float radius);
    std::shared_ptr<Box2DTrigger> TakeBox(int id, float centerX, float centerY, float width, float height,
                                          float angle);
    void ReturnTrigger(const std::shared_ptr<BaseTrigger>& trigger);
    void Deliver(const std::vector<int>& ids, bool enter);

    std::unordered_map<int, std::shared_ptr<BaseTrigger>> allTriggers;
    // Registration order of allTriggers, the order of a tick.
    std::vector<int> triggerOrder;
    float preUpdateTime = 0;
    std::vector<int> triggeringIds;
    Engine::Ref<Engine::Transform> playerTrans;
    bool hasNewTrigger = false;
    Engine::Vector2 prePos{-10000, -10000};
    Callback enterCallback;
    Callback exitCallback;
    std::vector<std::shared_ptr<CircleTrigger>> circleTriggersPool;
    std::vector<std::shared_ptr<Box2DTrigger>> boxTriggerPool;
    int curAutoID = 0;
    std::vector<int> enterList;
    std::vector<int> exitList;
};

} // namespace BrixFramework
