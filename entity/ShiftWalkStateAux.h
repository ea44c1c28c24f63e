#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

#include <deque>
#include <functional>

namespace BrixFramework {

// Walks the agent of its object through way points fed one by one. Each frame, once the agent is within
// its stopping distance, the head point is reached: its callback hears the remaining distance and the
// next point becomes the destination; when the queue runs empty the final callback hears it too and the
// component disables itself (without a final callback it idles enabled).
class ShiftWalkStateAux : public Engine::Behaviour {
public:
    using StopFunc = std::function<void(float)>;

    struct WayPoint {
        int index = 0;
        Engine::Vector3 pos;
        StopFunc stopFunc;
    };

    std::string_view TypeName() const override { return "ShiftWalkStateAux"; }
    // Makes the component storable in templates.
    static void RegisterFields();

    void AddStopDelegate(StopFunc func) { stopFunc = std::move(func); }
    // Appends the point; a point added to an empty queue becomes the destination at once and enables the
    // component.
    void AddNextWayPoint(float x, float y, float z, StopFunc func);
    void Destroy() {}

    const std::deque<WayPoint>& Queue() const { return wayPointQueue; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::NavMeshAgent> nma;
    std::deque<WayPoint> wayPointQueue;
    StopFunc stopFunc;
};

} // namespace BrixFramework
