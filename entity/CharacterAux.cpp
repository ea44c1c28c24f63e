/*
 * Moves a character over the navigation mesh and reports how each walk ended. A walk sends the
 * agent off through SimpleMoveToPos, then a polling routine checks arrival and calls the callback
 * once through Finish. One handle, _moveFunc, holds that routine, so a new walk replaces the
 * detection of the last. Battle runs bypass all this: they set a destination and a speed on the
 * agent and report nothing. Turns run in a routine of their own, and animator and look calls pass
 * to the model component cached by SetModel, which has to come first for them to have an effect.
 */
#include "entity/CharacterAux.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Ray.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "entity/BattleAux.h"
#include "entity/CharacterMoveRecorder.h"
#include "entity/ModelAux.h"
#include "foundation/settings/GameConst.h"
#include "kits/TimeLine.h"
#include "touch/TouchDelegate.h"

#include <cmath>
#include <numbers>

namespace BrixFramework {

namespace {

using Engine::Vector3;

constexpr double kDegrees = 180 / std::numbers::pi;

// Ground-plane distance, in double precision.
double GroundDistance(Vector3 a, Vector3 b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Normalised ground-plane direction as (x, z); zero for a zero vector.
Engine::Vector2 GroundDirection(Vector3 from, Vector3 to) {
    const Engine::Vector2 d{to.x - from.x, to.z - from.z};
    const float m = d.Magnitude();
    return m > 1e-5f ? d / m : Engine::Vector2::Zero();
}

// Degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(Engine::Vector2 a, Engine::Vector2 b) {
    const double m = std::sqrt(static_cast<double>(a.SqrMagnitude()) * b.SqrMagnitude());
    if (m < 1e-15) {
        return 0;
    }
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // give NaN, so it is clamped first.
    const double c =
        std::clamp((static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / m, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * kDegrees);
}

} // namespace

// Set-up.

void CharacterAux::Init() {
    Engine::GameObject& go = GetGameObject();
    // A negative PlayerLayer leaves the object on the layer it already has.
    if (LuaEngine::GameConst::PlayerLayer >= 0) {
        go.SetLayer(LuaEngine::GameConst::PlayerLayer);
    }
    auto& source = go.GetOrAddComponent<Engine::AudioSource>();
    source.maxDistance = 2;
    _audioSource = &source;
    SetAudioListener(false);
    InitNav();
}

// Enabling adds a listener when there is none; disabling only touches an existing one, so Init
// does not create a listener just to switch it off.
void CharacterAux::SetAudioListener(bool enabled) {
    if (enabled) {
        GetGameObject().GetOrAddComponent<Engine::AudioListener>().SetEnabled(true);
    } else if (auto* listener = GetGameObject().GetComponent<Engine::AudioListener>()) {
        listener->SetEnabled(false);
    }
}

// Takes null as well, which clears the cached agent and leaves the path alone. A real agent is
// enabled, loses obstacle avoidance and gets an empty scratch path.
void CharacterAux::SetUpAgent(Engine::NavMeshAgent* agent) {
    navComponent = agent;
    if (agent != nullptr) {
        agent->obstacleAvoidanceType = Engine::ObstacleAvoidanceType::NoObstacleAvoidance;
        agent->SetEnabled(true);
        _nmp = Engine::NavMeshPath{};
    }
}

void CharacterAux::InitNav() {
    SetUpAgent(GetGameObject().GetComponent<Engine::NavMeshAgent>());
}

// Catches an agent that was added after Init. The field is read directly because _nav() would
// cache the agent itself, and the set-up in InitNav would then be skipped.
void CharacterAux::PostInitNavMesh() {
    if (navComponent.Get() == nullptr) {
        InitNav();
    }
}

// The animator and model component are looked up on the model object itself and cached, so call
// this again whenever the model is replaced. Null clears all three references and turns the
// forwarding calls into no-ops.
void CharacterAux::SetModel(Engine::GameObject* modelObject) {
    _model = modelObject;
    _modelAnimator = modelObject != nullptr ? modelObject->GetComponent<Engine::Animator>() : nullptr;
    _modelAux = modelObject != nullptr ? modelObject->GetComponent<ModelAux>() : nullptr;
}

// The cache is mutable so that const queries can fill it. An agent found here is only stored: it
// is neither enabled nor given the avoidance setting of SetUpAgent.
Engine::NavMeshAgent* CharacterAux::_nav() const {
    if (navComponent.Get() == nullptr) {
        navComponent = GetGameObject().GetComponent<Engine::NavMeshAgent>();
    }
    return navComponent.Get();
}

// Distance recording.

void CharacterAux::StartRecordMoveDistance() {
    // A second start during a recording changes nothing, so the running distance is not reset.
    if (recordMoveDistance) {
        return;
    }
    recordMoveDistance = true;
    if (moveRecorder.Get() == nullptr) {
        moveRecorder = &GetGameObject().AddComponent<CharacterMoveRecorder>();
    }
    moveRecorder->Reset();
    moveRecorder->SetEnabled(true);
}

// The recorder is disabled but kept, so GetMoveDistance can still read the last distance and the
// next start reuses the component.
void CharacterAux::StopRecordMoveDistance() {
    recordMoveDistance = false;
    if (CharacterMoveRecorder* r = moveRecorder.Get()) {
        r->SetEnabled(false);
    }
}

float CharacterAux::GetMoveDistance() const {
    const CharacterMoveRecorder* r = moveRecorder.Get();
    return r != nullptr ? r->moveDistance : 0;
}

// Queries.

bool CharacterAux::IsPosReachable(float x, float y, float z) {
    // The answer is CalculatePath's own result; the status of the path is not examined as it is in
    // GetPathDest. The call overwrites _nmp, which GetPathDest and synchronous moves also use as
    // scratch space.
    Engine::NavMeshAgent* agent = _nav();
    if (agent == nullptr || !agent->IsEnabled() || !agent->IsOnNavMesh()) {
        return false;
    }
    return agent->CalculatePath({x, y, z}, _nmp);
}

bool CharacterAux::IsMoving() const {
    const Engine::NavMeshAgent* agent = _nav();
    if (agent == nullptr || !agent->IsOnNavMesh()) {
        return false;
    }
    if (agent->PathPending() || agent->RemainingDistance() > agent->stoppingDistance) {
        return true;
    }
    return agent->HasPath() && Vector3::Dot(agent->Velocity(), agent->Velocity()) != 0;
}

// The outputs are zeroed first, so a refusal leaves 0, 0, 0. A complete path without corners also
// leaves zeros but returns true, so the return value has to be checked and the coordinates alone
// prove nothing.
bool CharacterAux::GetPathDest(float x, float y, float z, float& dx, float& dy, float& dz) {
    dx = dy = dz = 0;
    Engine::NavMeshAgent* agent = _nav();
    if (agent == nullptr || !agent->IsEnabled() || !agent->CalculatePath({x, y, z}, _nmp) ||
        _nmp.status != Engine::NavMeshPathStatus::PathComplete) {
        return false;
    }
    if (!_nmp.corners.empty()) {
        const Vector3 end = _nmp.corners.back();
        dx = end.x;
        dy = end.y;
        dz = end.z;
    }
    return true;
}

// An entity already within the radius gets its own position back. Otherwise four rings are tried,
// each 1.5 wider, with 18 directions per ring, and the first accepted spot wins: radius 2 tries 2,
// 3.5, 5 and 6.5. When nothing fits, the outputs are the centre and radius + 4.5, with false.
bool CharacterAux::GetFitPosAroundHole(float x, float y, float z, float radius, float& fx, float& fy,
                                       float& fz, float& adjustedRadius) {
    const Vector3 c{x, y, z};
    const Vector3 p = GetTransform().Position();
    Vector3 v = p - c;
    v.y = 0;
    const auto answer = [&](Vector3 at, float r, bool ok) {
        fx = at.x;
        fy = at.y;
        fz = at.z;
        adjustedRadius = r;
        return ok;
    };
    if (GroundDistance(p, c) <= radius) {
        return answer(p, radius, true);
    }
    const float length = v.Magnitude();
    const Vector3 dir = length > 0 ? v / length : Vector3::Zero();
    for (float k = 0; k < 5; k += 1.5f) {
        const float r = radius + k;
        const Vector3 ring = dir * r;
        // 0, -20, +20, ..., -160, +160, -180.
        for (int i = 0; i < 18; ++i) {
            // Odd i turns one way and even i the other: i = 3 gives step 2 and -40 degrees, i = 4
            // gives step 2 and +40. Spots nearest the entity's side are therefore tried first.
            const int step = (i + 1) / 2;
            const float a = (i % 2 == 1 ? -1.0f : 1.0f) * CITY_SAMPLE_DIR * static_cast<float>(step);
            const Vector3 candidate =
                c + Engine::Quaternion::AngleAxis(i == 17 ? -180.0f : a, Vector3::Up()) * ring;
            Vector3 h;
            // The ray starts above the candidate and points straight down, so the hit takes its
            // height from the mesh and not from the centre point.
            const Engine::Ray down{candidate + Vector3::Up() * DETECT_HEIGHT, Vector3{0, -1, 0}};
            // A spot sampled right on the ring lies at distance r up to rounding: a small margin accepts
            // it, while a ring of no positive radius still takes nothing.
            if (TouchDelegate::NavMeshSingleRaycast(down, 6, 1, h, Engine::NavMesh::kAllAreas) && r > 0 &&
                GroundDistance(c, h) <= static_cast<double>(r) + 1e-3) {
                return answer(h, r, true);
            }
        }
    }
    return answer(c, radius + 4.5f, false);
}

// Moves.

bool CharacterAux::SimpleMoveToPos(float x, float y, float z) {
    // Only sends the agent off; it neither starts nor stops a detection, which lets the detection
    // routines call it to change course in mid-walk.
    Engine::NavMeshAgent* agent = _nav();
    Engine::Transform* parent = GetTransform().Parent();
    if (agent == nullptr || !agent->IsOnNavMesh()) {
        const std::string name = GetGameObject().Name();
        // The key contains the object's name, so each name is reported once and not on every
        // retry.
        Engine::Log::WarningOnce(
            "move " + name, name + " cannot move: " +
                                (agent == nullptr ? std::string("it has no navigation agent")
                                                  : "it stands on no navigation mesh (the scene has none "
                                                    "under it; see navArea in tools/README.md)"));
        return false;
    }
    if (parent != nullptr && !parent->GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    _targetVector3 = {x, y, z};
    agent->SetEnabled(true);
    // In async mode the agent is just given the destination, and true means that it took it. In
    // the other mode the path is calculated here and handed over, so the result is known at once.
    if (_moveAsync) {
        if (!agent->SetDestination(_targetVector3)) {
            return false;
        }
        // Needed because the detections leave the agent stopped when they end; without it the next
        // walk would keep that stop flag.
        agent->SetIsStopped(false);
        return true;
    }
    const bool calculated = agent->CalculatePath(_targetVector3, _nmp);
    if (calculated) {
        agent->SetPath(_nmp);
        agent->SetIsStopped(false);
    }
    if (showNavResult) {
        Engine::GameObject* mark = Engine::GameObject::Find("/NavDestMark");
        if (mark == nullptr) {
            mark = &Engine::GameObject::Create("NavDestMark");
        }
        mark->GetTransform().SetPosition(_targetVector3);
    }
    return calculated;
}

// The old detection is stopped without its callback being called, so a caller whose walk is
// replaced hears nothing.
void CharacterAux::ReplaceDetection(Engine::Routine routine) {
    StopRoutine(_moveFunc);
    _moveFunc = {};
    // The first step may already end the detection and start the next.
    Engine::RoutineHandle started = StartRoutine(std::move(routine));
    // If the routine finished inside StartRoutine, its callback may already have stored the handle
    // of a newer detection in _moveFunc; storing this finished one would lose it.
    if (!started.IsDone()) {
        _moveFunc = started;
    }
}

// The callback lives in the frame of the routine that is ending. Were its handle still in
// _moveFunc, a callback that starts another walk would stop the very routine it is running in.
void CharacterAux::Finish(const MoveCallback& func, bool arrived) {
    _moveFunc = {};
    if (func) {
        func(arrived);
    }
}

// A failed start reports through both the callback and the return value, and leaves an earlier
// detection running. With a targetTrans the walk follows that object; x, y, z is then just the
// first destination.
bool CharacterAux::MoveToPos(float x, float y, float z, Engine::Transform* targetTrans, MoveCallback func) {
    if (!SimpleMoveToPos(x, y, z)) {
        if (func) {
            func(false);
        }
        return false;
    }
    ReplaceDetection(MoveDetect({{x, y, z}, targetTrans, targetTrans != nullptr, std::move(func)}));
    return true;
}

// Polls every MoveCheckInterval seconds until arrival or a second stuck check. The stuck setting
// and the agent's speed are read once here, so later changes to them do not affect a walk in
// progress.
Engine::Routine CharacterAux::MoveDetect(MoveDetection d) {
    Engine::NavMeshAgent* agent = _nav();
    const double startSpeed = agent != nullptr ? agent->speed : 0;
    const bool stuckDetect = _stuckDetectEnabled;
    // Negative means that no distance has been measured yet, which keeps the first check from
    // judging progress. The offset lastPos below does the same for the position comparison.
    double lastRemaining = -1;
    Vector3 lastPos = GetTransform().Position() - Vector3::One();
    short stuckCount = 0;
    // PlayAnim stamps the current frame, so a detection started in that same frame makes its first
    // check in a later one.
    const Engine::WaitUntil ready{[this] { return Engine::Time::FrameCount() > lastPlayFrame; }};
    co_await ready;
    while (true) {
        agent = _nav();
        if (agent != nullptr && agent->IsOnNavMesh()) {
            const Vector3 p = GetTransform().Position();
            const double dx = static_cast<double>(d.target.x) - p.x;
            const double dz = static_cast<double>(d.target.z) - p.z;
            // Arrival ignores height. With a stopping distance of 0 the default tolerance of 0.001
            // applies, which is a distance of about 0.03.
            const double s = agent->stoppingDistance;
            // The tolerance is a squared distance, compared as such.
            if (dx * dx + dz * dz <= std::max(s * s, static_cast<double>(_stopDetectTolerance))) {
                agent->SetIsStopped(true);
                Finish(d.func, true);
                co_return;
            }
            if (stuckDetect) {
                double remaining = agent->RemainingDistance();
                const auto& corners = agent->Path().corners;
                // The agent may give an infinite remaining distance while it has a path; the
                // length is then summed from the entity to the first corner and on along the
                // others.
                if (std::isinf(remaining) && agent->HasPath() && !corners.empty()) {
                    remaining = Vector3::Distance(p, corners.front());
                    for (size_t i = 1; i < corners.size(); ++i) {
                        remaining += Vector3::Distance(corners[i - 1], corners[i]);
                    }
                }
                bool stuck = false;
                if (std::isfinite(remaining)) {
                    // Progress under half of what the starting speed allows counts as stuck. At
                    // speed 5 and an interval of 0.2 the limit is 0.5, so going from 10 to 9.7
                    // remaining is stuck and from 10 to 9.2 is not.
                    stuck =
                        lastRemaining > 0 && startSpeed * MoveCheckInterval * 0.5 > lastRemaining - remaining;
                    lastRemaining = remaining;
                }
                if (!stuck) {
                    stuck = p == lastPos;
                }
                lastPos = p;
                // The first stuck check nudges the entity and sends it off again; the next one
                // gives up with false. The count is not reset by progress in between, so a walk
                // gets one retry in total.
                if (stuck && ++stuckCount == 1) {
                    const Vector3 nudged{p.x - offsetStuck, p.y, p.z - offsetStuck};
                    GetTransform().SetPosition(nudged);
                    // The agent keeps a position of its own, which would put the object back.
                    agent->Warp(nudged);
                    SimpleMoveToPos(d.target.x, d.target.y, d.target.z);
                } else if (stuck) {
                    agent->SetIsStopped(true);
                    Finish(d.func, false);
                    co_return;
                }
            }
            if (d.follow) {
                if (Engine::Transform* t = d.targetTrans.Get()) {
                    const Vector3 at = t->Position();
                    // Compared with the point last walked to, not with the previous check, so a
                    // slow drift adds up until it triggers a new course. If the followed object is
                    // gone, the walk goes on to its last known point.
                    if (std::abs(at.x - d.target.x) > 0.1f || std::abs(at.z - d.target.z) > 0.01f) {
                        d.target = at;
                        SimpleMoveToPos(at.x, at.y, at.z);
                    }
                }
            }
        }
        // Without an agent on the mesh nothing is judged: the routine keeps waiting and the
        // callback stays pending.
        co_await Engine::WaitForSeconds{MoveCheckInterval};
    }
}

// The ring is drawn in by the stopping distance, and arrival is tested against the radius that was
// found. Radius 3 with stopping distance 0.5 starts at 2.5, and a spot on the second ring makes it
// 4.
bool CharacterAux::GetCloseToPos(float x, float y, float z, float radius, MoveCallback func) {
    Engine::NavMeshAgent* agent = _nav();
    float fx = 0, fy = 0, fz = 0, adjusted = 0;
    if (agent != nullptr &&
        GetFitPosAroundHole(x, y, z, radius - agent->stoppingDistance, fx, fy, fz, adjusted) &&
        SimpleMoveToPos(fx, fy, fz)) {
        ReplaceDetection(GetCloseDetect({x, y, z}, adjusted, std::move(func)));
        return true;
    }
    if (func) {
        func(false);
    }
    return false;
}

// Ends only with true, since there is no stuck check here. All distances and bearings are taken on
// the ground plane, while the original height of c is kept for choosing a new spot.
Engine::Routine CharacterAux::GetCloseDetect(Vector3 c, float radius, MoveCallback func) {
    const Vector3 centre{c.x, 0, c.z};
    auto flat = [this] {
        const Vector3 p = GetTransform().Position();
        return Vector3{p.x, 0, p.z};
    };
    Engine::Vector2 startDir = GroundDirection(flat(), centre);
    Engine::Vector2 lastDir;
    bool changing = false;
    const Engine::WaitUntil ready{[this] { return Engine::Time::FrameCount() > lastPlayFrame; }};
    co_await ready;
    while (true) {
        Engine::NavMeshAgent* agent = _nav();
        if (agent != nullptr && agent->IsOnNavMesh()) {
            const double d = GroundDistance(flat(), centre);
            if (d <= radius) {
                agent->SetIsStopped(true);
                Finish(func, true);
                co_return;
            }
            if (d < 50 && ENABLE_OPTIMIZE_FIT_POS) {
                const Engine::Vector2 n = GroundDirection(flat(), centre);
                // Takes a turn of over 20 degrees from the starting bearing, then waits for two
                // checks less than 5 apart. Bearings of 15, 25 and 27 from a start of 0 set the
                // flag at 25, and choose a new spot at 27.
                if (!changing && AngleBetween(startDir, n) > THRESHOLD_OPTIMIZE_FIT_POS) {
                    changing = true;
                }
                if (changing && AngleBetween(lastDir, n) < 5) {
                    // The approach has settled on a new side: choose the spot again from there.
                    float fx = 0, fy = 0, fz = 0;
                    // The radius is passed by value and also receives the result, so the arrival
                    // test follows the new spot. It can grow this way but not shrink.
                    GetFitPosAroundHole(c.x, c.y, c.z, radius, fx, fy, fz, radius);
                    SimpleMoveToPos(fx, fy, fz);
                    startDir = n;
                    changing = false;
                }
                lastDir = n;
            }
        }
        co_await Engine::WaitForSeconds{0.2f};
    }
}

// Only the detection ends, without calling the callback; the agent itself walks on to its
// destination.
void CharacterAux::ClearMoveCallback() {
    StopRoutine(_moveFunc);
    _moveFunc = {};
}

// Plays nothing and ignores the name: it only records the frame for which a new detection has to
// wait.
void CharacterAux::PlayAnim(std::string_view) {
    lastPlayFrame = Engine::Time::FrameCount();
}

// Samples the mesh within 10 units of posRef and plans from there towards the entity, then warps
// to the end of that path. The entity thus lands at the path's end on its own side, not at posRef.
// A partial path will do; one without corners is refused.
bool CharacterAux::WarpToNearestValidLocation(Vector3 posRef) {
    Engine::NavMeshAgent* agent = _nav();
    if (agent == nullptr) {
        return false;
    }
    const auto sampled = Engine::NavMesh::SamplePosition(posRef, 10, Engine::NavMesh::kAllAreas);
    if (!sampled) {
        return false;
    }
    Engine::NavMeshPath path;
    const bool found = Engine::NavMesh::CalculatePath(sampled->position, GetTransform().Position(),
                                                      Engine::NavMesh::kAllAreas, path);
    if ((!found && path.status == Engine::NavMeshPathStatus::PathInvalid) || path.corners.empty()) {
        return false;
    }
    agent->Warp(path.corners.back());
    return true;
}

// Turns and facing.

void CharacterAux::TurnToDir(float dir, float time) {
    const float a = GetTransform().EulerAngles().y;
    const float d = dir - a;
    // Wraps the difference into -180 up to but not including 180, so the turn takes the short way:
    // from 10 to 350 the difference 340 becomes -20.
    const float angle = d - std::floor((d + 180) / 360) * 360;
    StopRoutine(_turnFunc);
    _turnFunc = StartRoutine(Turn(angle, time));
}

// The starting yaw is read one frame after the call and the angle is added to it, so a yaw change
// in that frame shifts the final heading too. A time of zero or less snaps on that first step.
Engine::Routine CharacterAux::Turn(float angle, float time) {
    co_await Engine::NextFrame{};
    const float start = Engine::Time::TimeSinceStart();
    const float from = GetTransform().EulerAngles().y;
    const float to = from + angle;
    while (true) {
        const float elapsed = Engine::Time::TimeSinceStart() - start;
        // Read afresh each frame so that only the yaw is driven here, and changes made elsewhere
        // to the other two angles are kept.
        const Vector3 e = GetTransform().EulerAngles();
        if (elapsed >= time || time <= 0) {
            GetTransform().SetEulerAngles({e.x, to, e.z});
            co_return;
        }
        // Fast at first, slowing towards the end.
        const float s = std::sin(elapsed / time * std::numbers::pi_v<float> / 2);
        GetTransform().SetEulerAngles({e.x, from * (1 - s) + to * s, e.z});
        co_await Engine::NextFrame{};
    }
}

// A point at the entity's own place gives atan2(0, 0) = 0, which turns it towards +Z.
void CharacterAux::TurnToPos(float x, float z, float time) {
    const Vector3 p = GetTransform().Position();
    TurnToDir(static_cast<float>(std::atan2(x - p.x, z - p.z) * kDegrees), time);
}

void CharacterAux::FaceTo(Vector3 lookPoint) {
    Engine::Transform& t = GetTransform();
    const Vector3 p = t.Position();
    // The height difference is dropped so that the character does not tilt; a point straight above
    // or below leaves the rotation unchanged.
    const Vector3 forward{lookPoint.x - p.x, 0, lookPoint.z - p.z};
    if (forward.Magnitude() > 0) {
        t.SetRotation(Engine::Quaternion::LookRotation(forward));
    }
}

void CharacterAux::FactToTarget(Engine::GameObject* targetObj) {
    if (targetObj != nullptr) {
        FaceTo(targetObj->GetTransform().Position());
    }
}

// Battle runs.

void CharacterAux::Run(Vector3 to, float distance, float time) {
    // Callers check for an agent first, as it is used here without a test. The speed stays on the
    // agent after the run: a distance of 6 in 0.5 seconds leaves it at 12.
    Engine::NavMeshAgent* agent = _nav();
    agent->ResetPath();
    // No time to run: the agent stands at the destination at once rather than taking an endless speed.
    if (!(time > 0) || !std::isfinite(distance / time)) {
        agent->Warp(to);
        return;
    }
    agent->SetDestination(to);
    agent->speed = distance / time;
}

void CharacterAux::RunToTarget(Engine::GameObject* targetObj, float range, float runTime, int mode) {
    if (_nav() == nullptr || targetObj == nullptr) {
        return;
    }
    const Vector3 p = GetTransform().Position();
    const Vector3 t = targetObj->GetTransform().Position();
    const float d = Vector3::Distance(p, t);
    // Standing on the target there is no side to run to.
    if ((mode == 0 && d <= range) || d == 0) {
        return;
    }
    // The fraction of the way to go so as to end at range from the target: d = 10 and range = 2
    // give 0.8. With a mode other than 0 and d = 1 it is -1, which backs the entity away by 1
    // until it stands at range.
    const float f = (d - range) / d;
    const Vector3 dest = p + (t - p) * f;
    GetTransform().SetRotation(Engine::Quaternion::LookRotation(t - p));
    Run(dest, std::abs(d - range), runTime);
}

void CharacterAux::RunToPosition(int x, int y, float moveTime) {
    if (_nav() == nullptr) {
        return;
    }
    const Vector3 target = BattleAux::Grid2Pos(x, y);
    Run(target, Vector3::Distance(GetTransform().Position(), target), timeScale * moveTime);
}

// The same run as RunToPosition, except that the run time is used as given, without timeScale.
void CharacterAux::ComeBack(int x, int y, float runTime) {
    if (_nav() == nullptr) {
        return;
    }
    const Vector3 target = BattleAux::Grid2Pos(x, y);
    Run(target, Vector3::Distance(GetTransform().Position(), target), runTime);
}

void CharacterAux::OffsetBySelf(float distance, float runTime) {
    if (_nav() == nullptr) {
        return;
    }
    const Engine::Transform& t = GetTransform();
    // A negative distance moves the entity backwards; the absolute value keeps the speed positive.
    Run(t.Position() + t.Forward() * distance, std::abs(distance), runTime);
}

void CharacterAux::WanderToPosition(int x, int y) {
    if (_nav() == nullptr) {
        return;
    }
    ModelAux* aux = _modelAux.Get();
    // Without a model there is no animation to wait for, so the run starts at once with a fixed
    // time.
    if (aux == nullptr) {
        RunToPosition(x, y, 0.5f);
        return;
    }
    const Vector3 d = BattleAux::Grid2Pos(x, y) - GetTransform().Position();
    const Vector3 f = GetTransform().Forward();
    // The sign of the ground-plane cross product tells the side: facing +Z with the target towards
    // -X gives a positive value, hence left. Straight ahead or behind gives 0 and takes the right
    // one.
    aux->PlayAnimator(d.z * f.x - d.x * f.z > 0 ? "Wander_L" : "Wander_R");
    // The run starts only when the model component calls back, by which time this component may be
    // gone; the reference is therefore checked before use.
    Engine::Ref<CharacterAux> self(this);
    aux->WaitForWanderStart(x, y, [self](int cx, int cy, float length) {
        if (CharacterAux* c = self.Get()) {
            c->RunToPosition(cx, cy, length);
        }
    });
}

void CharacterAux::OffsetInSkill(Engine::GameObject*, float, float) {}

// Pause.

void CharacterAux::PauseOn() {
    // Setting the speed to 0 leaves the agent's path in place, so PauseOff can let it carry on.
    if (Engine::NavMeshAgent* agent = _nav()) {
        agent->speed = 0;
    }
    if (Engine::Animator* a = _modelAnimator.Get()) {
        a->SetSpeed(0);
    }
}

void CharacterAux::PauseOff() {
    if (Engine::Animator* a = _modelAnimator.Get()) {
        a->SetSpeed(1);
    }
    if (Engine::NavMeshAgent* agent = _nav()) {
        // The speed before the pause is not remembered: the agent resumes at 5, also when a battle
        // run had set another speed.
        agent->speed = 5;
        if (agent->IsOnNavMesh() && agent->RemainingDistance() != 0) {
            agent->SetIsStopped(false);
        }
    }
}

// Camera.

void CharacterAux::ScreenShake(const std::string& shakeName) {
    if (CameraGroup* group = BrixCameraManager::CameraGrp()) {
        group->ScreenShake(shakeName);
    }
}

void CharacterAux::PlayCamera(std::string_view cameraName, std::function<void()> endCallbackAction) {
    BrixCameraManager::MainCameraRunTrack(std::string(cameraName), std::move(endCallbackAction),
                                          &GetTransform(), false);
}

// Model facade.

void CharacterAux::PlayAnimatorByDuration(int aniNameHash, float duration) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->PlayAnimatorByDuration(aniNameHash, duration);
    }
}

void CharacterAux::PlayAnimatorByDuration(std::string_view name, float duration) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->PlayAnimatorByDuration(name, duration);
    }
}

void CharacterAux::PlayAnimator(std::string_view name) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->PlayAnimator(name);
    }
}

void CharacterAux::PlayAnimatorByCondition(std::string_view cond) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->PlayAnimatorByCondition(cond);
    }
}

void CharacterAux::SetFloatParameter(std::string_view param, float value) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->SetFloatParam(param, value);
    }
}

// A 0 can be the parameter's value or mean that there is no model; HasParam is false in the second
// case.
float CharacterAux::GetFloatParameter(std::string_view param) const {
    const ModelAux* aux = _modelAux.Get();
    return aux != nullptr ? aux->GetFloatParam(param) : 0;
}

void CharacterAux::SetBoolParameter(std::string_view param, bool value) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->SetBoolParam(param, value);
    }
}

bool CharacterAux::GetBoolParameter(std::string_view param) const {
    const ModelAux* aux = _modelAux.Get();
    return aux != nullptr && aux->GetBoolParam(param);
}

void CharacterAux::SetIntParameter(std::string_view param, int value) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->SetIntParam(param, value);
    }
}

int CharacterAux::GetIntParameter(std::string_view param) const {
    const ModelAux* aux = _modelAux.Get();
    return aux != nullptr ? aux->GetIntParam(param) : 0;
}

bool CharacterAux::HasParam(std::string_view name) const {
    const ModelAux* aux = _modelAux.Get();
    return aux != nullptr && aux->HasParam(name);
}

void CharacterAux::SetFootStep(Engine::LuaTable audioList) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->SetFootStepList(std::move(audioList));
    }
}

void CharacterAux::HideModel(bool includeNoSkinned) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->HideModel(includeNoSkinned);
    }
}

void CharacterAux::ReshowModel() {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->ReshowModel();
    }
}

void CharacterAux::AddMaterial(int mid, std::string_view partType, std::string_view materialPath) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->AddMaterial(mid, partType, materialPath);
    }
}

void CharacterAux::RecoverMaterials(int uid) {
    if (ModelAux* aux = _modelAux.Get()) {
        aux->RecoverMaterials(uid);
    }
}

// Time line.

void CharacterAux::AddTimeLine() {
    // The entity and the model each get a time line. A model set after this call has none, so call
    // SetModel first.
    timeLine = &GetGameObject().AddComponent<Kits::TimeLine>();
    if (Engine::GameObject* model = _model.Get()) {
        model->AddComponent<Kits::TimeLine>();
    }
}

void CharacterAux::SetTimeLineScale(float scale) {
    if (timeLine.Get() == nullptr) {
        return;
    }
    // The line is looked up again because the model may have been replaced since AddTimeLine. The
    // scale is stored even without a model, but not at all before AddTimeLine has run.
    if (Engine::GameObject* model = _model.Get()) {
        if (auto* line = model->GetComponent<Kits::TimeLine>()) {
            line->SetIndividualTimeScale(scale);
        }
    }
    timeScale = scale;
}

} // namespace BrixFramework
