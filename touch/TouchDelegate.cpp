/*
 * Routes touch gestures to the joystick, the camera and Lua callbacks, and answers ray queries
 * against the navigation mesh and entity colliders. GetInstance creates the shared object and
 * loads its callbacks; SetEnable(true) then subscribes the handlers. _JoystickFinger,
 * _CameraRotateFinger and mPinchingTouch record what holds the current touches, with -1, -1 and 0
 * meaning free, and the touch-up handler releases them. Mesh rays pass through NavMeshRaycast,
 * which fans out sample rays, to NavMeshSingleRaycast, which marches along one of them, clipped to
 * the height band kept on the shared object.
 */
#include "touch/TouchDelegate.h"

#include "camera/BrixCameraManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaException.h"
#include "engine/ui/canvas/RectTransform.h"
#include "foundation/settings/GameConst.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TouchGestures.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework {

using TouchKit::Gesture::GestureHandler;
using TouchKit::Gesture::TouchGestures;

// The library's long-tap time once the handlers are subscribed.
constexpr float kLongTapTime = 0.5f;

// A later call keeps the object, with its subscriptions and finger state, and swaps only the
// table. The callbacks are read again in both cases. No gesture arrives until SetEnable(true) has
// subscribed the handlers.
std::shared_ptr<TouchDelegate> TouchDelegate::GetInstance(Engine::LuaTable table) {
    if (!_Instance) {
        _Instance = std::make_shared<TouchDelegate>(std::move(table));
    } else {
        _Instance->TouchManager = std::move(table);
    }
    _Instance->UpdateLuaFunction();
    return _Instance;
}

// The handlers are built on the object's address, so they are removed from the library's events
// before the object is let go.
void TouchDelegate::Reset() {
    if (_Instance) {
        _Instance->unsubscribeAll();
    }
    _Instance.reset();
    joystickControl = nullptr;
}

// Caches the callbacks, so a function put into the table later isn't seen until this runs again. A
// missing entry becomes an empty function, which Call skips.
void TouchDelegate::UpdateLuaFunction() {
    const auto read = [this](const char* name) {
        return TouchManager.Get<Engine::LuaFunction>(name).value_or(Engine::LuaFunction());
    };
    _SimpleTapFunc = read("OnSimpleTap");
    _LongTapFunc = read("OnLongTap");
    _TouchDownFunc = read("On_TouchStart");
    _PinchInFunc = read("OnPinchIn");
    _PinchOutFunc = read("OnPinchOut");
    _SwipeFunc = read("OnSwipe");
    _DragStartFunc = read("OnDragStart");
    _TouchUpFunc = read("OnTouchUp");
}

// Handlers are subscribed on the first enabling only. Disabling switches the library off and
// leaves them in place, so enabling again doesn't add them twice.
void TouchDelegate::SetEnable(bool isEnable) {
    TouchGestures::SetEnabled(isEnable);
    if (isEnable && !isRegist) {
        registEvent();
        isRegist = true;
    }
}

void TouchDelegate::registEvent() {
    subscribe(true);
    TouchGestures::SetLongTapTime(kLongTapTime);
}

void TouchDelegate::unregistEvent() {
    subscribe(false);
}

void TouchDelegate::subscribe(bool add) {
    using Handler = void (TouchDelegate::*)(const GesturePtr&);
    // One table serves both directions, so the handlers removed are the same pairs of object and
    // method that were added. The library's TouchStart feeds the handler named TouchDown; its own
    // TouchDown event is used separately, for MoveTowardsDest.
    const std::pair<TouchKit::Gesture::GestureEvent& (*)(), Handler> handlers[] = {
        {&TouchGestures::TouchStart, &TouchDelegate::TouchSolution_On_TouchDown},
        {&TouchGestures::TouchUp, &TouchDelegate::TouchSolution_On_TouchUp},
        {&TouchGestures::SimpleTap, &TouchDelegate::TouchSolution_On_SimpleTap},
        {&TouchGestures::PinchIn, &TouchDelegate::TouchSolution_On_PinchIn},
        {&TouchGestures::PinchOut, &TouchDelegate::TouchSolution_On_PinchOut},
        {&TouchGestures::Swipe, &TouchDelegate::TouchSolution_On_Swipe},
        {&TouchGestures::DragStart, &TouchDelegate::TouchSolution_On_Drag_Start},
        {&TouchGestures::LongTapStart, &TouchDelegate::TouchSolution_On_LongTap},
    };
    for (const auto& [event, handler] : handlers) {
        if (add) {
            event().Add(GestureHandler(this, handler));
        } else {
            event().Remove(GestureHandler(this, handler));
        }
    }
}

void TouchDelegate::unsubscribeAll() {
    if (isRegist) {
        unregistEvent();
    }
    // The joystick's follow handler isn't in the subscribe table, so it has its own flag and its
    // own removal.
    if (following) {
        TouchGestures::TouchDown().Remove(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
        following = false;
    }
}

void TouchDelegate::Call(const Engine::LuaFunction& fn, const GesturePtr& gesture) const {
    if (fn.IsAlive()) {
        fn.Call(gesture);
    }
}

// Null when there is no joystick or when it sits on no canvas, so callers need one test for both.
Joystick* TouchDelegate::JoystickOnCanvas() {
    Joystick* stick = joystickControl.Get();
    return stick != nullptr && stick->RootCanvas() != nullptr ? stick : nullptr;
}

// Decides whether a drag drives the joystick or turns the camera, by where the finger is. During a
// pinch it does neither.
void TouchDelegate::OnCheckDragOpera(const GesturePtr& gesture) {
    if (mPinchingTouch > 0) {
        return;
    }
    const Engine::Vector2 pos = gesture->position;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // The joystick area is x below a third of the width and y below half the height. On a 1200 by
    // 800 screen (399, 399) is inside, while (400, 10) is outside because 400 * 3 is not below
    // 1200.
    if (pos.x * 3 < width && pos.y * 2 < height) {
        // A second finger can't take over a held joystick. With no touches reported, a finger
        // index left from before doesn't block a new drag.
        if (Engine::Input::TouchCount() > 0 && _JoystickFinger >= 0) {
            return;
        }
        destPos = pos;
        Joystick* stick = JoystickOnCanvas();
        // Without a usable joystick the drag ends here, with no finger recorded and no camera turn
        // started.
        if (stick == nullptr) {
            return;
        }
        stick->SetVisible(true);
        if (auto local = stick->ScreenToCanvasPoint(pos)) {
            destPos = *local;
            stick->Rect().SetAnchoredPosition(destPos);
        }
        stick->Recenter();
        // Subscribed once, however many joystick drags are accepted.
        if (!following) {
            TouchGestures::TouchDown().Add(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
            following = true;
        }
        _JoystickFinger = gesture->fingerIndex;
        return;
    }
    _CameraRotateFinger = gesture->fingerIndex;
    BrixCameraManager::RegEvent(gesture->fingerIndex);
}

// Runs for the library's TouchDown event while a joystick drag lasts, and lets the joystick's base
// trail a finger that has moved far from it. Other fingers are ignored.
void TouchDelegate::MoveTowardsDest(const GesturePtr& gesture) {
    Joystick* stick = JoystickOnCanvas();
    if (gesture->fingerIndex != _JoystickFinger || stick == nullptr) {
        return;
    }
    if (auto local = stick->ScreenToCanvasPoint(gesture->position)) {
        destPos = *local;
    }
    Engine::RectTransform& rect = stick->Rect();
    const Engine::Vector2 anchored = rect.AnchoredPosition();
    // Within the radius the base stays where it is.
    if ((destPos - anchored).Magnitude() < stick->radius) {
        return;
    }
    // Neither coordinate of the target may become positive, so the base is never drawn towards a
    // point beyond zero on either axis.
    destPos.x = std::min(destPos.x, 0.0f);
    destPos.y = std::min(destPos.y, 0.0f);
    // Covers a share of the remaining gap, 7 times the frame time: at 0.02 s that is 14%, so a gap
    // of 100 shrinks by 14 in one call.
    rect.SetAnchoredPosition(anchored + (destPos - anchored) * 7 * Engine::Time::DeltaTime());
    stick->Recenter();
}

// Gives the camera to the pinch, unless a finger holds the joystick. The pinch-in and pinch-out
// handlers call it for each of their events, so the hand-over is done only when no pinch was
// running.
void TouchDelegate::OnPinchRaise(const GesturePtr& gesture) {
    if (_JoystickFinger != -1) {
        return;
    }
    if (mPinchingTouch <= 0) {
        // The rotating finger's registration is ended before the pinch registers with -1 in place
        // of a finger index.
        if (_CameraRotateFinger != -1) {
            _CameraRotateFinger = -1;
            BrixCameraManager::UnRegEvent();
        }
        BrixCameraManager::RegEvent(-1);
    }
    // Set after the test above, which needs the old count. Touch-ups count it down again: with two
    // fingers, the second lift ends the pinch.
    mPinchingTouch = gesture->touchCount;
}

// Raises a made-up touch-up for the finger holding the joystick, so the release takes the normal
// path through TouchSolution_On_TouchUp. Other subscribers of the TouchUp event receive it too.
void TouchDelegate::ForceReleaseJoystick() {
    if (!_Instance || _Instance->_JoystickFinger == -1) {
        return;
    }
    auto gesture = std::make_shared<TouchKit::Gesture::Gesture>();
    gesture->fingerIndex = _Instance->_JoystickFinger;
    TouchGestures::RaiseTouchUp(gesture);
}

// A negative flag removes the handler; zero or above adds it.
void TouchDelegate::DelegateTouchUpEvent(const TouchUpHandler& handler, int opFlag) {
    if (opFlag < 0) {
        TouchGestures::TouchUp().Remove(GestureHandler(handler));
    } else {
        TouchGestures::TouchUp().Add(GestureHandler(handler));
    }
}

// There is one slot, so a new handler replaces the previous one, and a negative flag clears it
// whatever handler is passed. Without the shared object the call does nothing.
void TouchDelegate::DelegateRefineTouchUpEvent(const TouchUpHandler& handler, int opFlag) {
    if (!_Instance) {
        return;
    }
    _Instance->refineTouchUpFunc = opFlag < 0 ? TouchUpHandler() : handler;
}

float TouchDelegate::GetLastTouchTime() const {
    return TouchGestures::LastTouchTime();
}

float TouchDelegate::GetTimeSinceLastTouch() const {
    return Engine::Time::TimeSinceStart() - TouchGestures::LastTouchTime();
}

// The order of the branches decides who owns a lifted finger: joystick, camera rotation, then
// pinch. Only a lift that none of them claims can reach the script.
void TouchDelegate::TouchSolution_On_TouchUp(const GesturePtr& gesture) {
    const int f = gesture->fingerIndex;
    if (_JoystickFinger != -1 && f == _JoystickFinger) {
        if (Joystick* stick = joystickControl.Get(); stick != nullptr && stick->IsVisible()) {
            stick->SetVisible(false);
        }
        if (following) {
            TouchGestures::TouchDown().Remove(GestureHandler(this, &TouchDelegate::MoveTowardsDest));
            following = false;
        }
        _JoystickFinger = -1;
    } else if (_CameraRotateFinger != -1 && f == _CameraRotateFinger) {
        BrixCameraManager::UnRegEvent();
        _CameraRotateFinger = -1;
    } else if (mPinchingTouch > 0) {
        // Any finger not claimed above counts as one of the pinch; the camera is released when the
        // count reaches zero.
        if (--mPinchingTouch == 0) {
            BrixCameraManager::UnRegEvent();
        }
    } else if (_JoystickFinger == -1 && _TouchUpFunc.IsAlive()) {
        Call(_TouchUpFunc, gesture);
        if (refineTouchUpFunc) {
            // Called through a copy, because the handler may replace or clear refineTouchUpFunc
            // while it is running.
            const TouchUpHandler refine = refineTouchUpFunc;
            refine(gesture);
        }
    }
}

void TouchDelegate::TouchSolution_On_TouchDown(const GesturePtr& gesture) {
    Call(_TouchDownFunc, gesture);
}
void TouchDelegate::TouchSolution_On_SimpleTap(const GesturePtr& gesture) {
    Call(_SimpleTapFunc, gesture);
}
void TouchDelegate::TouchSolution_On_PinchIn(const GesturePtr& gesture) {
    // Updates the camera and pinch state first, so the script callback already sees the pinch in
    // force.
    OnPinchRaise(gesture);
    Call(_PinchInFunc, gesture);
}
void TouchDelegate::TouchSolution_On_PinchOut(const GesturePtr& gesture) {
    OnPinchRaise(gesture);
    Call(_PinchOutFunc, gesture);
}
void TouchDelegate::TouchSolution_On_Swipe(const GesturePtr& gesture) {
    Call(_SwipeFunc, gesture);
}
void TouchDelegate::TouchSolution_On_Drag_Start(const GesturePtr& gesture) {
    Call(_DragStartFunc, gesture);
}
void TouchDelegate::TouchSolution_On_LongTap(const GesturePtr& gesture) {
    Call(_LongTapFunc, gesture);
}

namespace {

constexpr float kScreenRayLength = 100;

// Gives the functions that read or write the height band a script error instead of a null
// dereference when the shared object doesn't exist yet.
TouchDelegate& Bridge() {
    const auto& bridge = TouchDelegate::Instance();
    if (!bridge) {
        throw Engine::LuaException(
            "TouchDelegate.GetInstance must run before the navigation mesh band is used");
    }
    return *bridge;
}

// Hits without an entity id are skipped, and without an entityIdOf hook nothing is added. Ids
// aren't merged: two hits that map to the same entity add its id twice.
void AppendEntities(const std::vector<Engine::RaycastHit>& hits, std::vector<int>& ids) {
    for (const Engine::RaycastHit& hit : hits) {
        if (auto id = TouchDelegate::entityIdOf != nullptr ? TouchDelegate::entityIdOf(hit.collider)
                                                           : std::nullopt) {
            ids.push_back(*id);
        }
    }
}

} // namespace

// Measures the lowest and highest vertex of the whole mesh and keeps them as the band that
// getSampleEndPoint clips rays to. With an empty mesh the band is switched off and the output
// arguments stay untouched.
bool TouchDelegate::UpdateNavMeshBound(float& ret_min, float& ret_max) {
    TouchDelegate& bridge = Bridge();
    const auto vertices = Engine::NavMesh::CalculateTriangulation().vertices;
    if (vertices.empty()) {
        bridge.navmeshBoundAvailable = false;
        return false;
    }
    float low = vertices.front().y;
    float high = low;
    for (const Engine::Vector3& v : vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    bridge.navMeshBottom = ret_min = low;
    bridge.navMeshTop = ret_max = high;
    bridge.navmeshBoundAvailable = true;
    return true;
}

// Sets the band without measuring the mesh. The values are stored unchecked, and the clipping
// counts on min not being above max.
void TouchDelegate::SetNavMeshBound(float min, float max) {
    TouchDelegate& bridge = Bridge();
    bridge.navMeshBottom = min;
    bridge.navMeshTop = max;
    bridge.navmeshBoundAvailable = true;
}

void TouchDelegate::revokeNavMeshBound() {
    Bridge().navmeshBoundAvailable = false;
}

// Returns a unit vector at right angles to v, or zero for a zero vector. It crosses v with the x
// axis; a v almost parallel to x would give a product near zero, so z is used then.
Engine::Vector3 TouchDelegate::GetNormal(Engine::Vector3 v) {
    const float length = v.Magnitude();
    const float nx = length > 0 ? v.x / length : 0;
    const bool alongX = std::abs(nx - 1) < 0.001f || std::abs(nx + 1) < 0.001f;
    const Engine::Vector3 axis =
        Engine::Vector3::Cross(v, alongX ? Engine::Vector3{0, 0, 1} : Engine::Vector3{1, 0, 0});
    const float m = axis.Magnitude();
    return m > 0 ? axis * (1 / m) : Engine::Vector3::Zero();
}

// Searches along the ray and, with a tolerance, along rings of rays tilted away from it. Ring i
// tilts the direction by its ratio times the tolerance, then turns it around the ray in equal
// steps; 4 samples stand at 0, 90, 180 and 270 degrees. A ring ends at its first hit. On failure
// hitPoint is zero.
bool TouchDelegate::NavMeshRaycast(const Engine::Ray& ray, float distance, float radius,
                                   Engine::Vector3& hitPoint, int nlm, float rayDirTolerance) {
    // With no tolerance the rings would all share the same direction, so the first is enough.
    const int rings = rayDirTolerance == 0 ? 1 : static_cast<int>(_sampleNumArray.size());
    const Engine::Vector3 d = ray.direction;
    const Engine::Vector3 a = GetNormal(d);
    bool any = false;
    Engine::Vector3 remembered;
    for (int i = 0; i < rings; ++i) {
        const Engine::Vector3 t = Engine::Quaternion::AngleAxis(_devRatioArray[i] * rayDirTolerance, a) * d;
        const int n = _sampleNumArray[i];
        bool ringHit = false;
        for (int j = 0; j < n && !ringHit; ++j) {
            const Engine::Ray sample{
                ray.origin,
                Engine::Quaternion::AngleAxis(360.0f / static_cast<float>(n) * static_cast<float>(j), d) * t};
            Engine::Vector3 point;
            if (NavMeshSingleRaycast(sample, distance, radius, point, nlm)) {
                ringHit = true;
                remembered = point;
            }
        }
        any = any || ringHit;
        // A hit in the first ring settles the search. After a miss there, it goes outwards for as
        // long as rings keep hitting, and the last hit wins: if rings 1 and 2 hit and 3 misses,
        // the point comes from ring 2.
        if (i == 0 ? ringHit : !ringHit) {
            break;
        }
    }
    hitPoint = any ? remembered : Engine::Vector3::Zero();
    return any;
}

// Marches from one end of the clipped ray to the other and stops at the first point with mesh
// within the radius. The result is the position found on the mesh, which need not lie on the ray.
bool TouchDelegate::NavMeshSingleRaycast(const Engine::Ray& ray, float distance, float radius,
                                         Engine::Vector3& hitPoint, int nlm) {
    ++marchCount;
    hitPoint = Engine::Vector3::Zero();
    Engine::Vector3 from;
    Engine::Vector3 to;
    getSampleEndPoint(ray, distance, from, to);
    // In double, so that a tiny or missing radius gives a refusal rather than an unbounded count.
    const double count = std::ceil(static_cast<double>((to - from).Magnitude()) / (2.0 * radius)) + 1;
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > 0) || !std::isfinite(count) || count > 10000) {
        return false;
    }
    const int steps = static_cast<int>(count);
    for (int i = 0; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        ++sampleCount;
        if (auto hit = Engine::NavMesh::SamplePosition(from * (1 - f) + to * f, radius, nlm)) {
            hitPoint = hit->position;
            return true;
        }
    }
    return false;
}

// Shortens the march to the part of the ray inside the height band. With a band of 0 to 10, a ray
// straight down from y 50 over 100 units runs from y 10 to y 0.
void TouchDelegate::getSampleEndPoint(const Engine::Ray& ray, float distance, Engine::Vector3& from,
                                      Engine::Vector3& to) {
    from = ray.origin;
    to = ray.GetPoint(distance);
    const TouchDelegate* bridge = _Instance.get();
    const Engine::Vector3 d = ray.direction;
    // Nearly level rays are left alone, since the clipping divides by the vertical part of the
    // direction.
    if (bridge == nullptr || !bridge->navmeshBoundAvailable || std::abs(d.y) < 0.001f) {
        return;
    }
    const float top = bridge->navMeshTop;
    const float bottom = bridge->navMeshBottom;
    if (from.y > to.y) {
        if (from.y > top) {
            from = from - d * ((from.y - top) / d.y);
        }
        // A descending ray is ended on the bottom of the band whether it stopped below or above
        // it, so it may run past the given distance.
        to = to - d * ((to.y - bottom) / d.y);
    } else {
        if (from.y < bottom) {
            from = from - d * ((from.y - bottom) / d.y);
        }
        if (to.y > top) {
            to = to - d * ((to.y - top) / d.y);
        }
    }
}

void TouchDelegate::GetHitPosByNavmeshRay(float x, float z, float height, float radius, int navmeshLayerMask,
                                          float& x1, float& y1, float& z1) {
    Engine::Vector3 hit;
    // The height is both start and length, so without a band the ray ends at y 0. The found flag
    // is dropped; a miss shows as a zero position.
    NavMeshRaycast({{x, height, z}, {0, -1, 0}}, height, radius, hit, navmeshLayerMask, 0);
    x1 = hit.x;
    y1 = hit.y;
    z1 = hit.z;
}

// Tries the mesh near the given position first, in all areas, and only then casts down from the
// height with the caller's mask. On failure the position is left unchanged.
bool TouchDelegate::GetDownwardHitOnNav(float& x1, float& y1, float& z1, float height, float radius,
                                        int navmeshLayerMask, float dirSearchLimit) {
    Engine::Vector3 point;
    if (auto nearest = Engine::NavMesh::SamplePosition({x1, y1, z1}, radius, Engine::NavMesh::kAllAreas)) {
        point = nearest->position;
    } else if (!NavMeshRaycast({{x1, height, z1}, {0, -1, 0}}, 100, radius, point, navmeshLayerMask,
                               dirSearchLimit)) {
        return false;
    }
    x1 = point.x;
    y1 = point.y;
    z1 = point.z;
    return true;
}

Engine::Ray TouchDelegate::ScreenRay(const GesturePtr& gesture) {
    Engine::Camera* camera = BrixCameraManager::GetMainCamera();
    if (camera == nullptr) {
        throw Engine::LuaException("no main camera for a screen ray");
    }
    return camera->ScreenPointToRay({gesture->position.x, gesture->position.y, 0});
}

int TouchDelegate::PickingMask() {
    using LuaEngine::GameConst;
    return Engine::LayerMask::Bit(GameConst::DefaultLayer) | Engine::LayerMask::Bit(GameConst::PlayerLayer) |
           Engine::LayerMask::Bit(GameConst::NPCLayer);
}

// Unlike GetDownwardHitOnNav, a miss overwrites the position with zero.
bool TouchDelegate::RayPositionInWorld(const GesturePtr& gesture, float radius, float& x, float& y, float& z,
                                       float dirSearchLimit) {
    Engine::Vector3 hit;
    const bool found = NavMeshRaycast(ScreenRay(gesture), kScreenRayLength, radius, hit,
                                      Engine::NavMesh::kAllAreas, dirSearchLimit);
    x = hit.x;
    y = hit.y;
    z = hit.z;
    return found;
}

void TouchDelegate::GetEntitiesInWorld(const GesturePtr& gesture, std::vector<int>& entityIdList) {
    entityIdList.clear();
    AppendEntities(Engine::Physics::RaycastAll(ScreenRay(gesture), kScreenRayLength, PickingMask()),
                   entityIdList);
}

void TouchDelegate::GetCapsuleTargetsInWorld(int x, int z, float height, float r,
                                             std::vector<int>& entityIdList) {
    entityIdList.clear();
    const float fx = static_cast<float>(x);
    const float fz = static_cast<float>(z);
    // Sweeps a standing capsule upwards: with height 5 it spans y -5 to 5 and moves up by 10,
    // collecting entities in the column around x and z.
    AppendEntities(Engine::Physics::CapsuleCastAll({fx, height, fz}, {fx, -height, fz}, r, {0, 1, 0},
                                                   2 * height, PickingMask()),
                   entityIdList);
}

// An entity under the finger gives its id and the position of its collider's transform, not the
// point hit. Otherwise the id is 0 and the position is the mesh point under the finger, or zero if
// there is none.
void TouchDelegate::RayTargetInWorld(const GesturePtr& gesture, int& entityId, float& x, float& y, float& z) {
    entityId = 0;
    Engine::Vector3 at;
    const Engine::Ray ray = ScreenRay(gesture);
    if (auto hit = Engine::Physics::Raycast(ray, kScreenRayLength, PickingMask())) {
        if (auto id = entityIdOf != nullptr ? entityIdOf(hit->collider) : std::nullopt) {
            entityId = *id;
            at = hit->collider->GetTransform().Position();
        }
    }
    if (entityId == 0) {
        NavMeshRaycast(ray, kScreenRayLength, 1, at, Engine::NavMesh::kAllAreas, 0);
    }
    x = at.x;
    y = at.y;
    z = at.z;
}

// Returns the ground point under the finger, or zero when a pinch is running, an entity was
// selected or no mesh was found. An index of 1 also gives the camera to this finger, and 2 sets
// the flag passed to selectEntity.
Engine::Vector3 TouchDelegate::RayTarget(const GesturePtr& gesture, int index) {
    if (mPinchingTouch > 0) {
        return Engine::Vector3::Zero();
    }
    const Engine::Ray ray = ScreenRay(gesture);
    if (auto hit = Engine::Physics::Raycast(ray, kScreenRayLength, PickingMask())) {
        // Tested before the camera is claimed, so a touch that selects an entity doesn't start a
        // rotation.
        if (selectEntity != nullptr && selectEntity(hit->collider, index == 2)) {
            return Engine::Vector3::Zero();
        }
    }
    if (index == 1) {
        _CameraRotateFinger = gesture->fingerIndex;
        BrixCameraManager::RegEvent(gesture->fingerIndex);
    }
    Engine::Vector3 ground;
    NavMeshRaycast(ray, kScreenRayLength, 1, ground, Engine::NavMesh::kAllAreas, 0);
    return ground;
}

} // namespace BrixFramework

namespace {

// The initializer registers the reset while static objects are being set up; the variable exists
// only to run it.
const bool resetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::TouchDelegate", [] { BrixFramework::TouchDelegate::Reset(); });

} // namespace
