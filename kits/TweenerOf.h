#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "kits/Tweener.h"

#include <cmath>
#include <functional>
#include <utility>

namespace Kits {

// A tween of one value of type T (float, int, 2- and 3-vectors, colours, rotations), from a start value to
// an end value, handed to a setter at each step. A tween made with a getter reads its start value when it
// starts, after its delay.
template <class T> class TweenerOf final : public Tweener {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    TweenerOf(Getter getter, Setter setter, T end, float duration)
        : Tweener(duration), getter(std::move(getter)), setter(std::move(setter)), end(end) {}
    TweenerOf(T start, T end, float duration, Setter setter)
        : Tweener(duration), setter(std::move(setter)), start(start), end(end) {}

    T StartValue() const { return start; }
    T EndValue() const { return end; }

    // Blend of a and b at t; t may pass 1 for incremental loops. The ends are exact.
    static T Blend(const T& a, const T& b, float t);

protected:
    void Startup() override {
        if (getter) {
            start = getter();
        }
    }
    void Apply(float eased, int loop) override {
        if (setter) {
            setter(Blend(start, end, eased + static_cast<float>(loop)));
        }
    }

private:
    Getter getter;
    Setter setter;
    T start{};
    T end{};
};

template <class T> T TweenerOf<T>::Blend(const T& a, const T& b, float t) {
    return a * (1 - t) + b * t;
}

// Whole numbers, rounded half away from zero.
template <> inline int TweenerOf<int>::Blend(const int& a, const int& b, float t) {
    return static_cast<int>(std::lround(static_cast<float>(a) * (1 - t) + static_cast<float>(b) * t));
}

template <>
inline Engine::Color TweenerOf<Engine::Color>::Blend(const Engine::Color& a, const Engine::Color& b,
                                                     float t) {
    const float s = 1 - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}

// Spherical, the shorter way round.
template <>
inline Engine::Quaternion TweenerOf<Engine::Quaternion>::Blend(const Engine::Quaternion& a,
                                                               const Engine::Quaternion& b, float t) {
    if (t == 0 || t == 1) {
        return t == 0 ? a : b;
    }
    Engine::Quaternion c = b;
    float dot = Engine::Quaternion::Dot(a, b);
    if (dot < 0) {
        c = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t;
    float wb = t;
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    const Engine::Quaternion q{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb,
                               a.w * wa + c.w * wb};
    return q.Normalized();
}

} // namespace Kits
