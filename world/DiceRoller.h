#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "kits/Tweener.h"

#include <memory>
#include <vector>

namespace GamePlay {

// One die that circles its resting place while spinning and lands showing the face it was asked for.
class DiceRoller : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DiceRoller"; }

    float DurationTime = 2;
    float RevolutionRadius = 1;
    float RevolutionSpeed = 1;
    bool RevolutionInverse = false;
    float RotationSpeed = 720;
    float StopRotationSpeed = 300;
    float StopRotationDuration = 1;
    Engine::Vector3 RotationAxle{1, 1, 1};
    int TargetNum = 0;
    Engine::Ref<Engine::Transform> DiceTransform;
    std::vector<Engine::Vector3> Num2Rotation{{0, 0, 180}, {0, 0, 270}, {90, 0, 0},
                                              {0, 0, 90},  {270, 0, 0}, {0, 0, 0}};

    static void RegisterFields();

    // The seconds until the die rests; -1 when it is not active and enabled. A face outside the table is
    // replaced by a random one.
    float RollDice(int targetPoint);
    float RollDiceTest();

    float CurRevolutionSpeed() const { return curRevolutionSpeed; }
    float CurRotationSpeed() const { return curRotationSpeed; }
    bool IsStopping() const { return isStopping; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine Roll();
    void Spin(float angle) const;
    void KillTweens();

    float curRevolutionSpeed = 0;
    float curRotationSpeed = 0;
    Engine::Vector3 center;
    float startTime = 0;
    float rotationAngle = 0;
    bool isStopping = false;
    std::vector<std::shared_ptr<Kits::Tweener>> tweeners;
    Engine::RoutineHandle rollRoutine;
};

} // namespace GamePlay
