#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/script/LuaTable.h"

#include <functional>
#include <string_view>

namespace Engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class Transform;
} // namespace Engine

namespace Kits {
class TimeLine;
}

namespace BrixFramework {

class CharacterMoveRecorder;
class ModelAux;

// The movement component of a character entity, beside the entity's navigation-mesh agent; the model it
// drives hangs below its object. Walks with arrival callbacks, turns, battle-grid runs, pauses, and forwards
// animator and look operations to the model component.
class CharacterAux : public Engine::Behaviour {
public:
    // Gets true on arrival, false when the move failed or got stuck.
    using MoveCallback = std::function<void(bool)>;

    static constexpr float offsetStuck = 0.00001f;
    static constexpr float DETECT_HEIGHT = 3;
    static constexpr float CITY_SAMPLE_DIR = 20;
    static constexpr float THRESHOLD_OPTIMIZE_FIT_POS = 20;
    static constexpr bool ENABLE_OPTIMIZE_FIT_POS = true;

    std::string_view TypeName() const override { return "CharacterAux"; }

    // Set-up.
    void Init();
    void SetAudioListener(bool enabled);
    void InitNav();
    void PostInitNavMesh();
    void SetModel(Engine::GameObject* modelObject);
    Engine::GameObject* Model() const { return _model.Get(); }
    // The agent, looked up again while none is known.
    Engine::NavMeshAgent* _nav() const;

    // Settings.
    void SetMoveAsync(int moveAsync) { _moveAsync = moveAsync != 0; }
    void SetMoveStuckStop(int stuckDetectEnabled) { _stuckDetectEnabled = stuckDetectEnabled != 0; }
    void SetStopDetectTolerance(float tolerance) { _stopDetectTolerance = tolerance; }
    float MoveCheckInterval = 0.2f;
    // Developer switch: marks each synchronous destination with the scene object "NavDestMark".
    bool showNavResult = false;

    // Distance recording.
    void StartRecordMoveDistance();
    void StopRecordMoveDistance();
    float GetMoveDistance() const;

    // Queries.
    bool IsPosReachable(float x, float y, float z);
    // Whether the agent is walking: on the mesh with a path pending, short of its stopping distance, or
    // still with a path and a velocity.
    bool IsMoving() const;
    // The end of a complete path to the point; partial and invalid paths are refused.
    bool GetPathDest(float x, float y, float z, float& dx, float& dy, float& dz);
    // A nav-mesh spot on a ring around the point, tried from the side facing the entity outwards.
    bool GetFitPosAroundHole(float x, float y, float z, float radius, float& fx, float& fy, float& fz,
                             float& adjustedRadius);

    // Moves.
    bool SimpleMoveToPos(float x, float y, float z);
    bool MoveToPos(float x, float y, float z, Engine::Transform* targetTrans, MoveCallback func);
    bool GetCloseToPos(float x, float y, float z, float radius, MoveCallback func);
    void ClearMoveCallback();
    void PlayAnim(std::string_view animName);
    bool WarpToNearestValidLocation(Engine::Vector3 posRef);

    // Turns and facing; yaws in degrees, 0 along +Z and 90 along +X.
    void TurnToDir(float dir, float time);
    void TurnToPos(float x, float z, float time);
    void FaceTo(Engine::Vector3 lookPoint);
    void FactToTarget(Engine::GameObject* targetObj);

    // Battle runs: a destination and a speed, no callback.
    void RunToTarget(Engine::GameObject* targetObj, float range, float runTime, int mode);
    void RunToPosition(int x, int y, float moveTime);
    void ComeBack(int x, int y, float runTime);
    void OffsetBySelf(float distance, float runTime);
    void WanderToPosition(int x, int y);
    void OffsetInSkill(Engine::GameObject* targetObj, float offsetDistance, float offsetTime);

    void PauseOn();
    void PauseOff();

    void ScreenShake(const std::string& shakeName);
    void PlayCamera(std::string_view cameraName, std::function<void()> endCallbackAction);

    // Model facade: nothing, 0 or false without a model component.
    void PlayAnimatorByDuration(int aniNameHash, float duration);
    void PlayAnimatorByDuration(std::string_view name, float duration);
    void PlayAnimator(std::string_view name);
    void PlayAnimatorByCondition(std::string_view cond);
    void SetFloatParameter(std::string_view param, float value);
    float GetFloatParameter(std::string_view param) const;
    void SetBoolParameter(std::string_view param, bool value);
    bool GetBoolParameter(std::string_view param) const;
    void SetIntParameter(std::string_view param, int value);
    int GetIntParameter(std::string_view param) const;
    bool HasParam(std::string_view name) const;
    void SetFootStep(Engine::LuaTable audioList);
    void HideModel(bool includeNoSkinned);
    void ReshowModel();
    void AddMaterial(int mid, std::string_view partType, std::string_view materialPath);
    void RecoverMaterials(int uid);

    void AddTimeLine();
    // Scales the model's time line; the scale also divides the run time of RunToPosition.
    void SetTimeLineScale(float scale);
    float TimeScale() const { return timeScale; }

protected:
    void OnDestroy() override { StopAllRoutines(); }

private:
    struct MoveDetection {
        Engine::Vector3 target;
        Engine::Ref<Engine::Transform> targetTrans;
        bool follow = false;
        MoveCallback func;
    };

    Engine::Routine MoveDetect(MoveDetection d);
    Engine::Routine GetCloseDetect(Engine::Vector3 c, float radius, MoveCallback func);
    Engine::Routine Turn(float angle, float time);
    void ReplaceDetection(Engine::Routine routine);
    // Ends the running detection: its handle is dropped before the callback, which may start the next one.
    void Finish(const MoveCallback& func, bool arrived);
    // Sets the agent up as InitNav does.
    void SetUpAgent(Engine::NavMeshAgent* agent);
    // Resets the path and sends the agent to `to` at distance / time; with no positive time (or a speed that
    // is not finite) it warps there instead.
    void Run(Engine::Vector3 to, float distance, float time);

    Engine::Ref<Engine::GameObject> _model;
    Engine::Ref<Engine::Animator> _modelAnimator;
    Engine::Ref<ModelAux> _modelAux;
    Engine::Ref<Engine::AudioSource> _audioSource;
    mutable Engine::Ref<Engine::NavMeshAgent> navComponent;
    bool recordMoveDistance = false;
    float timeScale = 1;
    Engine::Ref<CharacterMoveRecorder> moveRecorder;
    float _stopDetectTolerance = 0.001f;
    Engine::Vector3 _targetVector3;
    Engine::RoutineHandle _moveFunc;
    bool _moveAsync = true;
    bool _stuckDetectEnabled = false;
    Engine::NavMeshPath _nmp;
    Engine::RoutineHandle _turnFunc;
    int lastPlayFrame = 0;
    Engine::Ref<Kits::TimeLine> timeLine;
};

} // namespace BrixFramework
