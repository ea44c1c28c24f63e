/*
 * Rolls a die by circling this object around its starting position while the die spins, then
 * letting both settle. RollDice picks the face and starts tweens that lower the two speeds; the
 * Roll routine reads those speeds each frame and moves the transforms. A new roll or a disable
 * stops the tweens and the routine together, since both act on the same state.
 */
#include "world/DiceRoller.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "kits/Tween.h"

#include <cmath>

namespace GamePlay {

void DiceRoller::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<DiceRoller>("DiceRoller");
    // Fields are added only once, even if registration runs again.
    if (type.fields.empty()) {
        R::AddField(type, "DurationTime", &DiceRoller::DurationTime);
        R::AddField(type, "RevolutionRadius", &DiceRoller::RevolutionRadius);
        R::AddField(type, "RevolutionSpeed", &DiceRoller::RevolutionSpeed);
        R::AddField(type, "RevolutionInverse", &DiceRoller::RevolutionInverse);
        R::AddField(type, "RotationSpeed", &DiceRoller::RotationSpeed);
        R::AddField(type, "StopRotationSpeed", &DiceRoller::StopRotationSpeed);
        R::AddField(type, "StopRotationDuration", &DiceRoller::StopRotationDuration);
        R::AddReference(type, "DiceTransform", &DiceRoller::DiceTransform);
    }
}

void DiceRoller::Awake() {
    // The circle's centre is taken once, so later rolls do not drift.
    center = GetTransform().LocalPosition();
    curRevolutionSpeed = RevolutionSpeed;
    curRotationSpeed = RotationSpeed;
}

void DiceRoller::OnDisable() {
    KillTweens();
    StopRoutine(rollRoutine);
}

void DiceRoller::KillTweens() {
    for (auto& tween : std::exchange(tweeners, {})) {
        tween->Kill();
    }
}

float DiceRoller::RollDiceTest() {
    return RollDice(Engine::Random::Range(1, 7));
}

// Returns the seconds the roll takes, or -1 when the object is inactive. A face outside the table
// is replaced by a random one.
float DiceRoller::RollDice(int targetPoint) {
    if (!IsActiveAndEnabled()) {
        return -1;
    }
    const int faces = static_cast<int>(Num2Rotation.size());
    if (targetPoint < 1 || targetPoint > faces) {
        targetPoint = Engine::Random::Range(1, faces + 1);
    }
    KillTweens();
    StopRoutine(rollRoutine);
    rotationAngle = 0;
    // Used as an angle in radians, so each roll starts at a random point on the circle.
    startTime = static_cast<float>(Engine::Random::Range(0, 1000));
    isStopping = false;
    TargetNum = targetPoint;
    if (faces > 0) {
        tweeners.push_back(
            Kits::Tween::LocalRotate(GetTransform(), Num2Rotation[targetPoint - 1], DurationTime));
    }
    tweeners.push_back(Kits::Tween::To(RevolutionSpeed, 0, DurationTime + 0.5f,
                                       [this](float v) { curRevolutionSpeed = v; }));
    // The target lies 1 below the threshold so that Roll's comparison is sure to fail: a stop
    // speed of 100 ends at 99. This happens StopRotationDuration before the rotation tween ends.
    tweeners.push_back(Kits::Tween::To(RotationSpeed, StopRotationSpeed - 1,
                                       DurationTime - StopRotationDuration,
                                       [this](float v) { curRotationSpeed = v; }));
    rollRoutine = StartRoutine(Roll());
    return DurationTime + 0.5f;
}

void DiceRoller::Spin(float angle) const {
    if (Engine::Transform* dice = DiceTransform.Get()) {
        dice->SetLocalRotation(Engine::Quaternion::AngleAxis(angle, RotationAxle));
    }
}

Engine::Routine DiceRoller::Roll() {
    // The revolution tween ends at 0, which also ends this loop.
    while (curRevolutionSpeed > 0) {
        const float dt = Engine::Time::DeltaTime();
        startTime += (RevolutionInverse ? 1 : -1) * curRevolutionSpeed * dt;
        GetTransform().SetLocalPosition(center + Engine::Vector3{std::cos(startTime) * RevolutionRadius, 0,
                                                                 std::sin(startTime) * RevolutionRadius});
        rotationAngle = std::fmod(rotationAngle + curRotationSpeed * dt, 360.0f);
        if (curRotationSpeed > StopRotationSpeed) {
            Spin(rotationAngle);
        } else if (!isStopping) {
            // From here the tween owns the angle and brings it to 360, the same orientation as 0.
            // The isStopping flag keeps later frames from starting another tween.
            tweeners.push_back(Kits::Tween::To(rotationAngle, 360, StopRotationDuration, [this](float angle) {
                rotationAngle = angle;
                Spin(angle);
            }));
            isStopping = true;
        }
        co_await Engine::NextFrame{};
    }
}

} // namespace GamePlay
