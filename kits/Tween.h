#pragma once

#include "kits/Sequence.h"
#include "kits/TweenKey.h"
#include "kits/TweenerOf.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class AudioSource;
class CanvasGroup;
class Graphic;
class Material;
class RectTransform;
class Transform;
} // namespace Engine

namespace Kits {

// The tween library: makes tweens and steps every running one in the player loop's tween phase, on scaled
// or unscaled time, from the frame after the one that made it. On the fixed clock every run is the same.
class Tween {
public:
    // From `from` to `to`.
    static std::shared_ptr<TweenerOf<float>> To(float from, float to, float duration,
                                                std::function<void(float)> setter);
    // From what `getter` reads when the tween starts to `end`.
    template <class T>
    static std::shared_ptr<TweenerOf<T>> To(std::function<T()> getter, std::function<void(T)> setter, T end,
                                            float duration) {
        return Add(std::make_shared<TweenerOf<T>>(std::move(getter), std::move(setter), end, duration));
    }
    static std::shared_ptr<Sequence> NewSequence();
    // Calls `callback` once after `delay` seconds.
    static std::shared_ptr<Tweener> DelayedCall(float delay, std::function<void()> callback,
                                                bool ignoreTimeScale = false);

    // Tweens of engine objects, each targeting the object it changes.
    static std::shared_ptr<TweenerOf<Engine::Vector3>> Move(Engine::Transform& t, Engine::Vector3 to,
                                                            float duration);
    static std::shared_ptr<TweenerOf<Engine::Vector3>> LocalMove(Engine::Transform& t, Engine::Vector3 to,
                                                                 float duration);
    // One axis (0 x, 1 y, 2 z) of the local position.
    static std::shared_ptr<TweenerOf<float>> LocalMoveAxis(Engine::Transform& t, int axis, float to,
                                                           float duration);
    // The shortest way to the rotation of Euler angles `to`.
    static std::shared_ptr<TweenerOf<Engine::Quaternion>> Rotate(Engine::Transform& t, Engine::Vector3 to,
                                                                 float duration);
    static std::shared_ptr<TweenerOf<Engine::Quaternion>> LocalRotate(Engine::Transform& t,
                                                                      Engine::Vector3 to, float duration);
    static std::shared_ptr<TweenerOf<Engine::Vector3>> Scale(Engine::Transform& t, Engine::Vector3 to,
                                                             float duration);
    static std::shared_ptr<TweenerOf<Engine::Vector2>> AnchorPos(Engine::RectTransform& t, Engine::Vector2 to,
                                                                 float duration);
    static std::shared_ptr<TweenerOf<Engine::Vector3>> AnchorPos3D(Engine::RectTransform& t,
                                                                   Engine::Vector3 to, float duration);
    static std::shared_ptr<TweenerOf<Engine::Vector2>> AnchorMax(Engine::RectTransform& t, Engine::Vector2 to,
                                                                 float duration);
    static std::shared_ptr<TweenerOf<Engine::Color>> Color(Engine::Graphic& g, Engine::Color to,
                                                           float duration);
    // The alpha of a graphic's colour.
    static std::shared_ptr<TweenerOf<float>> Fade(Engine::Graphic& g, float to, float duration);
    static std::shared_ptr<TweenerOf<float>> Fade(Engine::CanvasGroup& g, float to, float duration);
    // The volume of an audio source.
    static std::shared_ptr<TweenerOf<float>> Fade(Engine::AudioSource& s, float to, float duration);
    static std::shared_ptr<TweenerOf<float>> MaterialFloat(Engine::Material& m, std::string_view property,
                                                           float to, float duration);
    static std::shared_ptr<TweenerOf<Engine::Color>>
    MaterialColor(Engine::Material& m, std::string_view property, Engine::Color to, float duration);

    // The tweens picked by `key` (nested ones left to their sequence). Each returns how many it reached.
    static int Kill(const TweenKey& key, bool complete = false);
    static int Complete(const TweenKey& key);
    static int Pause(const TweenKey& key);
    static int Play(const TweenKey& key);
    static int Restart(const TweenKey& key);
    static int Rewind(const TweenKey& key);
    static bool IsTweening(const TweenKey& key);
    static void KillAll(bool complete = false);
    // Drops every tween without its callbacks, as at start.
    static void Reset();
    // Tweens made and not killed, playing or not.
    static int ActiveCount();
    static int PlayingCount();

    // Takes a tween into the running list; the factories call it.
    template <class T> static std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        Register(tween);
        return tween;
    }
    // Leaves a tween to a sequence.
    static void Detach(const Tweener& tween);

private:
    static void Register(std::shared_ptr<Tweener> tween);
    static void Update();
    template <class Fn> static int ForEach(const TweenKey& key, Fn&& fn);

    static inline std::vector<std::shared_ptr<Tweener>> running;
    static inline int systemId = 0;
};

} // namespace Kits
