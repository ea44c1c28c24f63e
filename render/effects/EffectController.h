#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

class PlayControl;

namespace Engine {
class LuaValue;
}

namespace BrixFramework {

// The component at the root of an effect instance: on its first activation it collects the parts, works
// out the length and hides them; turned on, it plays them at its quality level; once the length has run
// out it restores what users changed and returns the instance to the effect pool.
class EffectController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EffectController"; }

    float playDelay = 0;
    std::string effectPath;
    float lifeTime = 0;
    int renderQueue = 3000;
    int prefabLayer = -1;
    Engine::Ref<PlayControl> playControl;
    bool mountStatic = true;
    int mountType = 1;
    float start = 0;
    bool turnOn = false;
    bool despawnWhenEnd = false;
    bool initFlag = false;
    bool preInit = false;
    int awakenTime = 0;
    int qualityLevel = 0;
    int forceQualityLevel = -1;
    int effectLayer = -1;
    int distortionFXLayer = -1;
    int exSortingOrder = 0;
    bool HasDistortionEffect = false;
    bool isScaled = false;
    std::string mount;
    int mode = 0;

    float length() const { return length_; }
    void SetLength(float value) { length_ = value; }
    float loopTimes() const { return loops; }
    // Repeats the effect: the length becomes the current length times `value` for this use.
    void SetLoopTimes(float value);
    // Counts the spawns of this instance, so holders can tell a reused instance from theirs.
    int Generation() const { return generation; }

    void TurnOn();
    void _playTheEffect() { TurnOn(); }
    void Play();
    void TurnOff();
    void Stop();
    // Stops, restores scale, quality, layers, sorting order and time scale, and goes back to the pool.
    void TurnOffAndDespawn();
    float ParticleSystemLength() const;
    void SetLayer(int id);
    void SetLayerByName(std::string_view name);
    int GetLayer() const;
    void ScaleTheEffect(float x, float y, float z);
    void RestScale();
    void SetRenderQueue();
    void AdaptToGameQuality();
    void SetForceQualityLevel(int level);
    void ClearForceQualityLevel();
    void SetSortingOrder(int order);
    void ResetSortingOrder();
    // Sets one of length, loopTimes, mount and mode by name; other keys are ignored. A value of the wrong
    // kind fails with an error.
    void SetParam(std::string_view key, const Engine::LuaValue& value);

    static void RegisterFields();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Init();
    void CheckHasDistortionEffect();

    float length_ = 0;
    // The length the creation step worked out; each end restores it.
    float baseLength = 0;
    float loops = 1;
    int generation = 0;
};

} // namespace BrixFramework
