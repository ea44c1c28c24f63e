#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "kits/touch/Gesture.h"
#include "kits/touch/Joystick.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Collider;
}

namespace BrixFramework {

// The bridge between the gesture library and the scripts' touch manager table: forwards eight gesture
// events to the table's functions and decides what a finger is for. A drag starting in the left third of
// the lower half places the floating joystick under the finger; any other drag orbits the camera through
// the camera manager; a pinch takes the camera for zooming. A finger holds at most one role, and only
// touch-ups of fingers without a role reach the scripts, while no joystick finger exists.
class TouchDelegate {
public:
    using GesturePtr = TouchKit::Gesture::GesturePtr;
    using TouchUpHandler = TouchKit::Gesture::Gesture::TouchUpHandler;

    explicit TouchDelegate(Engine::LuaTable table) : TouchManager(std::move(table)) {}

    // The process's bridge: created on the first call, later calls swap its table; the table's functions
    // are read again either way.
    static std::shared_ptr<TouchDelegate> GetInstance(Engine::LuaTable table);
    static const std::shared_ptr<TouchDelegate>& Instance() { return _Instance; }
    // Forgets the bridge and its subscriptions.
    static void Reset();

    void UpdateLuaFunction();
    // Sets the library's enable flag; the first enabling subscribes the handlers.
    void SetEnable(bool isEnable);
    // Removes the handlers for good: a later SetEnable(true) subscribes nothing again.
    void unregistEvent();

    void OnCheckDragOpera(const GesturePtr& gesture);
    void OnPinchRaise(const GesturePtr& gesture);
    void MoveTowardsDest(const GesturePtr& gesture);
    // Raises a touch-up for the joystick finger, when there is one.
    static void ForceReleaseJoystick();

    // opFlag < 0 removes, otherwise adds.
    static void DelegateTouchUpEvent(const TouchUpHandler& handler, int opFlag);
    // opFlag < 0 clears, otherwise replaces the handler run after the scripts' "OnTouchUp".
    static void DelegateRefineTouchUpEvent(const TouchUpHandler& handler, int opFlag);

    float GetLastTouchTime() const;
    float GetTimeSinceLastTouch() const;

    // Ground and entity ray queries. Ground rays march along the ray asking the navigation mesh for the
    // nearest walkable point within a radius, searching cones around the ray when it misses; picking rays
    // are physics rays on the "Default", "Player" and "NPC" layers resolved to entities. Screen queries cast
    // 100 units from the rig's main camera and throw without one.

    // The height band of the navigation mesh; the march clips its segment to it while it is available.
    static bool UpdateNavMeshBound(float& ret_min, float& ret_max);
    static void SetNavMeshBound(float min, float max);
    static void revokeNavMeshBound();
    bool NavMeshBoundAvailable() const { return navmeshBoundAvailable; }

    // A ray perpendicular to `v`: v x X, or v x Z when v lies along X; normalised.
    static Engine::Vector3 GetNormal(Engine::Vector3 v);
    // Ring 0 is the ray itself; on a miss rings 1 to 4 tilt it by 1, 0.75, 0.5 and 0.3 of the tolerance,
    // going on while they hit. At most 24 marched rays.
    static bool NavMeshRaycast(const Engine::Ray& ray, float distance, float radius,
                               Engine::Vector3& hitPoint, int nlm, float rayDirTolerance);
    // ceil(length / (2 radius)) + 1 steps, steps + 1 samples; more than 10000 steps, a radius of 0 or less,
    // or a count that is not finite, miss without sampling.
    static bool NavMeshSingleRaycast(const Engine::Ray& ray, float distance, float radius,
                                     Engine::Vector3& hitPoint, int nlm);
    // The marched segment: the ray clipped to the height band while it is available.
    static void getSampleEndPoint(const Engine::Ray& ray, float distance, Engine::Vector3& from,
                                  Engine::Vector3& to);
    // Marched rays since the last reset, for tests of the search.
    static int& MarchCount() { return marchCount; }
    static int& SampleCount() { return sampleCount; }

    static void GetHitPosByNavmeshRay(float x, float z, float height, float radius, int navmeshLayerMask,
                                      float& x1, float& y1, float& z1);
    static bool GetDownwardHitOnNav(float& x1, float& y1, float& z1, float height, float radius,
                                    int navmeshLayerMask, float dirSearchLimit);
    static bool RayPositionInWorld(const GesturePtr& gesture, float radius, float& x, float& y, float& z,
                                   float dirSearchLimit);
    static void GetEntitiesInWorld(const GesturePtr& gesture, std::vector<int>& entityIdList);
    static void GetCapsuleTargetsInWorld(int x, int z, float height, float r, std::vector<int>& entityIdList);
    static void RayTargetInWorld(const GesturePtr& gesture, int& entityId, float& x, float& y, float& z);
    // Tap picking: an entity gets its selected (index 2: long-tap) event; on empty ground index 1 hands the
    // finger to the orbit camera; the ground point, or zero.
    Engine::Vector3 RayTarget(const GesturePtr& gesture, int index);

    int JoystickFinger() const { return _JoystickFinger; }
    int CameraRotateFinger() const { return _CameraRotateFinger; }
    int PinchingTouch() const { return mPinchingTouch; }
    bool IsRegistered() const { return isRegist; }
    Engine::Vector2 DestPos() const { return destPos; }

    // What picking asks of the entities, entered by the entity subsystem: the id of the entity a collider
    // belongs to, and sending that entity its selection (long tap or not; false when there is none).
    static inline std::optional<int> (*entityIdOf)(const Engine::Collider* collider) = nullptr;
    static inline bool (*selectEntity)(const Engine::Collider* collider, bool longTap) = nullptr;

    static Joystick* JoystickControl() { return joystickControl.Get(); }
    static void SetJoystickControl(Joystick* control) { joystickControl = control; }

    Engine::LuaTable TouchManager;

private:
    void registEvent();
    // Adds or removes the eight gesture handlers.
    void subscribe(bool add);
    void unsubscribeAll();
    void Call(const Engine::LuaFunction& fn, const GesturePtr& gesture) const;
    // The joystick control when it exists and has a root canvas; null otherwise.
    static Joystick* JoystickOnCanvas();

    void TouchSolution_On_TouchDown(const GesturePtr& gesture);
    void TouchSolution_On_TouchUp(const GesturePtr& gesture);
    void TouchSolution_On_SimpleTap(const GesturePtr& gesture);
    void TouchSolution_On_PinchIn(const GesturePtr& gesture);
    void TouchSolution_On_PinchOut(const GesturePtr& gesture);
    void TouchSolution_On_Swipe(const GesturePtr& gesture);
    void TouchSolution_On_Drag_Start(const GesturePtr& gesture);
    void TouchSolution_On_LongTap(const GesturePtr& gesture);

    static Engine::Ray ScreenRay(const GesturePtr& gesture);
    static int PickingMask();

    static constexpr std::array<int, 5> _sampleNumArray{1, 8, 6, 5, 4};
    static constexpr std::array<float, 5> _devRatioArray{0, 1, 0.75f, 0.5f, 0.3f};
    static inline int marchCount = 0;
    static inline int sampleCount = 0;

    static inline std::shared_ptr<TouchDelegate> _Instance;
    static inline Engine::Ref<Joystick> joystickControl;

    Engine::LuaFunction _SimpleTapFunc;
    Engine::LuaFunction _LongTapFunc;
    Engine::LuaFunction _TouchDownFunc;
    Engine::LuaFunction _PinchInFunc;
    Engine::LuaFunction _PinchOutFunc;
    Engine::LuaFunction _SwipeFunc;
    Engine::LuaFunction _DragStartFunc;
    Engine::LuaFunction _TouchUpFunc;
    int _JoystickFinger = -1;
    int _CameraRotateFinger = -1;
    int mPinchingTouch = 0;
    bool isRegist = false;
    // Whether MoveTowardsDest is subscribed to the touch-held event.
    bool following = false;
    Engine::Vector2 destPos;
    float navMeshTop = 0;
    float navMeshBottom = 0;
    bool navmeshBoundAvailable = false;
    TouchUpHandler refineTouchUpFunc;
};

} // namespace BrixFramework
