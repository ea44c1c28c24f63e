/*
 * Builds tweens on engine objects and drives them once per frame. A factory wraps a getter and a
 * setter, sets the object as target and passes the tween through Add to Register, which puts it in
 * the shared running list and hooks Update into the player loop when needed. Killing just marks a
 * tween, and the end of an Update pass sweeps marked and nested entries out, so the bulk calls and
 * counts must filter the list. The `updating` flag keeps KillAll and Detach from shrinking the
 * list during a pass.
 */
#include "kits/Tween.h"

#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Kits {

namespace {

// True while Update walks the running list by index; erasing an entry then would shift the rest
// and make the walk skip one.
bool updating = false;

// A tween of one member of `obj` through its getter and setter, targeting `obj`.
template <class T, class Obj>
std::shared_ptr<TweenerOf<T>> MemberTween(Obj& obj, T (Obj::*get)() const, void (Obj::*set)(T), T to,
                                          float duration) {
    // The lambdas use the reference without a null check. They rely on the target set below, by
    // which Tweener's Step and Seek drop the tween once the object is lost, so the target must
    // stay the object they touch.
    const Engine::Ref<Obj> ref(&obj);
    auto tween = Tween::To<T>([ref, get] { return (ref.Get()->*get)(); },
                              [ref, set](T v) { (ref.Get()->*set)(v); }, to, duration);
    tween->SetTarget(&obj);
    return tween;
}

// The same for values without a matching getter and setter pair, such as one colour channel: `get`
// and `set` are callables that take the object, and the null rule of MemberTween holds here too.
template <class T, class Obj, class Get, class Set>
std::shared_ptr<TweenerOf<T>> TargetTween(Obj& obj, Get get, Set set, T to, float duration) {
    const Engine::Ref<Obj> ref(&obj);
    auto tween = Tween::To<T>([ref, get] { return get(*ref.Get()); }, [ref, set](T v) { set(*ref.Get(), v); },
                              to, duration);
    tween->SetTarget(&obj);
    return tween;
}

bool Matches(const Tweener& t, const TweenKey& key) {
    // A target in the key decides alone and its id is ignored. An empty id picks nothing, so
    // tweens that were never given an id are not caught by it.
    return key.target != nullptr ? t.Target() == key.target : !key.id.empty() && t.Id() == key.id;
}

} // namespace

std::shared_ptr<TweenerOf<float>> Tween::To(float from, float to, float duration,
                                            std::function<void(float)> setter) {
    // The tween is in the running list before the caller gets it. Settings chained onto the result
    // still come in time, because Update leaves a tween alone in the frame that made it.
    return Add(std::make_shared<TweenerOf<float>>(from, to, duration, std::move(setter)));
}

std::shared_ptr<Sequence> Tween::NewSequence() {
    return Add(std::make_shared<Sequence>());
}

std::shared_ptr<Tweener> Tween::DelayedCall(float delay, std::function<void()> callback,
                                            bool ignoreTimeScale) {
    // With no duration the tween finishes on the first step that outlasts the delay. A delay of
    // 0.5 at 0.2 a frame leaves 0.3, then 0.1, and the third step calls back. Without a delay the
    // call comes in the next frame at the earliest, not from inside this function.
    auto tween = To(0, 0, 0, nullptr);
    tween->SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return tween;
}

std::shared_ptr<TweenerOf<Engine::Vector3>> Tween::Move(Engine::Transform& t, Engine::Vector3 to,
                                                        float duration) {
    return MemberTween(t, &Engine::Transform::Position, &Engine::Transform::SetPosition, to, duration);
}

std::shared_ptr<TweenerOf<Engine::Vector3>> Tween::LocalMove(Engine::Transform& t, Engine::Vector3 to,
                                                             float duration) {
    return MemberTween(t, &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition, to,
                       duration);
}

std::shared_ptr<TweenerOf<float>> Tween::LocalMoveAxis(Engine::Transform& t, int axis, float to,
                                                       float duration) {
    const auto component = [axis](Engine::Vector3& v) -> float& {
        // Any axis other than 0 and 1 means z.
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    return TargetTween<float>(
        t,
        [component](Engine::Transform& tr) {
            Engine::Vector3 p = tr.LocalPosition();
            return component(p);
        },
        [component](Engine::Transform& tr, float v) {
            // The position is read again at each write and one component replaced, so tweens on x
            // and y of the same transform can run together without undoing each other.
            Engine::Vector3 p = tr.LocalPosition();
            component(p) = v;
            tr.SetLocalPosition(p);
        },
        to, duration);
}

std::shared_ptr<TweenerOf<Engine::Quaternion>> Tween::Rotate(Engine::Transform& t, Engine::Vector3 to,
                                                             float duration) {
    // The angles become one end rotation here, so whole turns are lost: 370 and 10 degrees about
    // an axis end alike, and a full spin needs several tweens or loops.
    return MemberTween(t, &Engine::Transform::Rotation, &Engine::Transform::SetRotation,
                       Engine::Quaternion::Euler(to), duration);
}

std::shared_ptr<TweenerOf<Engine::Quaternion>> Tween::LocalRotate(Engine::Transform& t, Engine::Vector3 to,
                                                                  float duration) {
    return MemberTween(t, &Engine::Transform::LocalRotation, &Engine::Transform::SetLocalRotation,
                       Engine::Quaternion::Euler(to), duration);
}

std::shared_ptr<TweenerOf<Engine::Vector3>> Tween::Scale(Engine::Transform& t, Engine::Vector3 to,
                                                         float duration) {
    return MemberTween(t, &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale, to, duration);
}

std::shared_ptr<TweenerOf<Engine::Vector2>> Tween::AnchorPos(Engine::RectTransform& t, Engine::Vector2 to,
                                                             float duration) {
    return MemberTween(t, &Engine::RectTransform::AnchoredPosition,
                       &Engine::RectTransform::SetAnchoredPosition, to, duration);
}

std::shared_ptr<TweenerOf<Engine::Vector3>> Tween::AnchorPos3D(Engine::RectTransform& t, Engine::Vector3 to,
                                                               float duration) {
    return MemberTween(t, &Engine::RectTransform::AnchoredPosition3D,
                       &Engine::RectTransform::SetAnchoredPosition3D, to, duration);
}

std::shared_ptr<TweenerOf<Engine::Vector2>> Tween::AnchorMax(Engine::RectTransform& t, Engine::Vector2 to,
                                                             float duration) {
    return MemberTween(t, &Engine::RectTransform::AnchorMax, &Engine::RectTransform::SetAnchorMax, to,
                       duration);
}

std::shared_ptr<TweenerOf<Engine::Color>> Tween::Color(Engine::Graphic& g, Engine::Color to, float duration) {
    return MemberTween(g, &Engine::Graphic::Colour, &Engine::Graphic::SetColor, to, duration);
}

std::shared_ptr<TweenerOf<float>> Tween::Fade(Engine::Graphic& g, float to, float duration) {
    return TargetTween<float>(
        g, [](Engine::Graphic& x) { return x.Colour().a; },
        [](Engine::Graphic& x, float a) {
            // Red, green and blue are taken from the colour of the moment, so changes made to them
            // during the fade survive. A Color tween on the same graphic writes alpha too, and the
            // one stepped later in the frame wins.
            Engine::Color c = x.Colour();
            c.a = a;
            x.SetColor(c);
        },
        to, duration);
}

std::shared_ptr<TweenerOf<float>> Tween::Fade(Engine::CanvasGroup& g, float to, float duration) {
    return TargetTween<float>(
        g, [](Engine::CanvasGroup& x) { return x.alpha; },
        [](Engine::CanvasGroup& x, float a) { x.alpha = a; }, to, duration);
}

std::shared_ptr<TweenerOf<float>> Tween::Fade(Engine::AudioSource& s, float to, float duration) {
    return TargetTween<float>(
        s, [](Engine::AudioSource& x) { return x.Volume(); },
        [](Engine::AudioSource& x, float v) { x.SetVolume(v); }, to, duration);
}

std::shared_ptr<TweenerOf<float>> Tween::MaterialFloat(Engine::Material& m, std::string_view property,
                                                       float to, float duration) {
    // Each lambda owns a copy of the name, since the view may point into a buffer that is gone by
    // the time the tween is stepped.
    return TargetTween<float>(
        m, [name = std::string(property)](Engine::Material& x) { return x.GetFloat(name); },
        [name = std::string(property)](Engine::Material& x, float v) { x.SetFloat(name, v); }, to, duration);
}

std::shared_ptr<TweenerOf<Engine::Color>> Tween::MaterialColor(Engine::Material& m, std::string_view property,
                                                               Engine::Color to, float duration) {
    return TargetTween<Engine::Color>(
        m, [name = std::string(property)](Engine::Material& x) { return x.GetColor(name); },
        [name = std::string(property)](Engine::Material& x, Engine::Color v) { x.SetColor(name, v); }, to,
        duration);
}

// Runs `fn` on each active, unnested match and returns how many there were. The count says nothing
// of effect: pausing a tween that is already paused counts too.
template <class Fn> int Tween::ForEach(const TweenKey& key, Fn&& fn) {
    int count = 0;
    // A copy: the calls may start and end tweens.
    for (const auto& t : std::vector<std::shared_ptr<Tweener>>(running)) {
        // Tested at the tween's turn, not when the copy is made, so one that an earlier call
        // killed or moved into a sequence is passed over and not counted.
        if (t->IsActive() && !t->nested && Matches(*t, key)) {
            fn(*t);
            ++count;
        }
    }
    return count;
}

int Tween::Kill(const TweenKey& key, bool complete) {
    // The tween ends here but its entry stays in the list until the next pass is over.
    return ForEach(key, [complete](Tweener& t) { t.Kill(complete); });
}

int Tween::Complete(const TweenKey& key) {
    return ForEach(key, [](Tweener& t) { t.Complete(); });
}

int Tween::Pause(const TweenKey& key) {
    return ForEach(key, [](Tweener& t) { t.Pause(); });
}

int Tween::Play(const TweenKey& key) {
    // A completed tween is counted although Tweener::Play leaves it stopped; Restart or Rewind
    // must clear its completion first.
    return ForEach(key, [](Tweener& t) { t.Play(); });
}

int Tween::Restart(const TweenKey& key) {
    return ForEach(key, [](Tweener& t) { t.Restart(); });
}

int Tween::Rewind(const TweenKey& key) {
    return ForEach(key, [](Tweener& t) { t.Rewind(); });
}

bool Tween::IsTweening(const TweenKey& key) {
    // No copy is needed here, as the test runs no callbacks that could change the list.
    return std::any_of(running.begin(), running.end(),
                       [&key](const auto& t) { return t->IsPlaying() && !t->nested && Matches(*t, key); });
}

void Tween::KillAll(bool complete) {
    // Kill callbacks may add tweens and so reallocate the list, hence the copy. Nested tweens are
    // left to the kill of their sequence.
    for (const auto& t : std::vector<std::shared_ptr<Tweener>>(running)) {
        if (!t->nested) {
            t->Kill(complete);
        }
    }
    // Inside a pass the entries must stay for the index walk, and the end of the pass removes the
    // killed ones.
    if (!updating) {
        running.clear();
    }
}

void Tween::Reset() {
    running.clear();
    // A zero id makes the next Register add the update system again.
    systemId = 0;
}

int Tween::ActiveCount() {
    return static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [](const auto& t) { return t->IsActive() && !t->nested; }));
}

int Tween::PlayingCount() {
    return static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [](const auto& t) { return t->IsPlaying() && !t->nested; }));
}

void Tween::Detach(const Tweener& tween) {
    // During a pass the entry stays, and its `nested` mark keeps it from being stepped until the
    // sweep removes it.
    if (!updating) {
        std::erase_if(running, [&tween](const auto& t) { return t.get() == &tween; });
    }
}

void Tween::Register(std::shared_ptr<Tweener> tween) {
    using Engine::PlayerLoop;
    // The update system is added on first use and again when the player loop no longer knows the
    // id. The new tween is pushed after the clearing, so it survives.
    if (systemId == 0 || !PlayerLoop::HasSystem(systemId)) {
        // A reset player loop dropped the tweens of the old run along with the system.
        running.clear();
        systemId = PlayerLoop::AddSystem(PlayerLoop::Phase::Tween, &Tween::Update);
    }
    running.push_back(std::move(tween));
}

void Tween::Update() {
    // Frame and times are read once, so every tween of the pass advances by the same clock.
    const int frame = Engine::Time::FrameCount();
    const float dt = Engine::Time::DeltaTime();
    const float unscaled = Engine::Time::UnscaledDeltaTime();
    // Ends the pass even when a callback throws.
    struct Pass {
        Pass() { updating = true; }
        ~Pass() {
            updating = false;
            // The sweep comes after `updating` is cleared and is the one place where tweens killed
            // singly leave the list.
            std::erase_if(running, [](const auto& t) { return !t->IsActive() || t->nested; });
        }
    } pass;
    // By index: callbacks may add tweens, which wait for the next frame anyway.
    for (size_t i = 0; i < running.size(); ++i) {
        // This refers to the tween, not to its slot, because a callback that adds a tween can
        // reallocate the vector in the middle of the step.
        Tweener& t = *running[i];
        // A tween made in frame 10, even before the tween phase, gets its first step in frame 11.
        if (t.createdFrame != frame && !t.nested) {
            t.Step(t.ignoreTimeScale ? unscaled : dt);
        }
    }
}

} // namespace Kits

namespace {

// Initialising this constant at program start registers the reset; its value is not used.
const bool resetRegistered = Engine::ResetRegistry::Add("Kits::Tween", [] { Kits::Tween::Reset(); });

} // namespace
