#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Engine {
class Animation;
class GameObject;
class RectTransform;
class Transform;
} // namespace Engine

namespace Quern {

// Transform, vector and number-parsing helpers.
class QuernExtensions {
public:
    // One dimension of a UI rectangle's size, keeping the other.
    static void SetWidth(Engine::RectTransform& rect, float width);
    static void SetHeight(Engine::RectTransform& rect, float height);

    // World or local position with one coordinate replaced.
    static void SetPositionX(Engine::Transform& t, float v);
    static void SetPositionY(Engine::Transform& t, float v);
    static void SetPositionZ(Engine::Transform& t, float v);
    static void SetLocalPositionX(Engine::Transform& t, float v);
    static void SetLocalPositionY(Engine::Transform& t, float v);
    static void SetLocalPositionZ(Engine::Transform& t, float v);
    static void SetLocalScale(Engine::Transform& t, float scale);
    static void SetLocalScaleZero(Engine::Transform& t);
    static float GetPositionX(const Engine::Transform& t);
    static float GetPositionY(const Engine::Transform& t);
    static float GetPositionZ(const Engine::Transform& t);
    static float GetLocalPositionX(const Engine::Transform& t);
    static float GetLocalPositionY(const Engine::Transform& t);
    static float GetLocalPositionZ(const Engine::Transform& t);

    // Whether the object carries a rigid body, or a legacy animation component.
    static bool HasRigidbody(const Engine::GameObject& go);
    static bool HasAnimation(const Engine::GameObject& go);
    // Playback speed of the state of the animation's default clip; nothing without that clip or state.
    static void SetSpeed(Engine::Animation& animation, float speed);

    // (x, z) when `xz`, else (x, y).
    static Engine::Vector2 ToVector2(Engine::Vector3 v, bool xz);
    // The squares are summed in 32-bit float, the root taken in 64-bit.
    static double DistanceXZ(Engine::Vector3 a, Engine::Vector3 b);
    static double MagnitudeXZ(Engine::Vector3 v);

    // Empty text gives 0, malformed text throws std::invalid_argument, blanks around the number are allowed.
    static std::uint8_t ToByte(std::string_view text);
    static std::int32_t ToInt32(std::string_view text);
    static std::int64_t ToInt64(std::string_view text);
    static float ToFloat(std::string_view text);

    // args[offset] converted to T: numbers and numeric text to a number type, numbers to text. T's default
    // outside the array or for an empty element; an element that does not convert throws
    // std::bad_any_cast (wrong kind), std::invalid_argument (malformed text) or std::out_of_range (a number
    // that T cannot hold). `isLog` has no effect.
    template <class T> static T Get(std::span<const std::any> args, int offset, bool isLog = false);

private:
    template <class T> static T Convert(const std::any& value);
    // Text held as std::string, std::string_view or const char*.
    static std::optional<std::string_view> TextOf(const std::any& value);
    // A number held in `value`, or null when it holds no number type.
    static const double* NumberOf(const std::any& value, double& storage);
};

template <class T> T QuernExtensions::Get(std::span<const std::any> args, int offset, bool /*isLog*/) {
    if (offset < 0 || static_cast<size_t>(offset) >= args.size() || !args[offset].has_value()) {
        return T{};
    }
    if (const T* same = std::any_cast<T>(&args[offset])) {
        return *same;
    }
    return Convert<T>(args[offset]);
}

template <class T> T QuernExtensions::Convert(const std::any& value) {
    double storage = 0;
    const double* number = NumberOf(value, storage);
    if constexpr (std::is_same_v<T, bool>) {
        if (number != nullptr) {
            return *number != 0;
        }
        const std::optional<std::string_view> text = TextOf(value);
        if (text == "true" || text == "True") {
            return true;
        }
        if (text == "false" || text == "False") {
            return false;
        }
    } else if constexpr (std::is_integral_v<T>) {
        // Out of T's range throws std::out_of_range, as a narrowing conversion would lose the value.
        const double whole = number != nullptr ? std::nearbyint(*number) : 0;
        if (number != nullptr && whole >= static_cast<double>(std::numeric_limits<T>::min()) &&
            whole < std::ldexp(1.0, std::numeric_limits<T>::digits)) {
            return static_cast<T>(whole);
        }
        if (number != nullptr) {
            throw std::out_of_range("number out of range");
        }
        if (const std::optional<std::string_view> text = TextOf(value)) {
            const std::int64_t parsed = ToInt64(*text);
            if (!std::in_range<T>(parsed)) {
                throw std::out_of_range("number out of range: " + std::string(*text));
            }
            return static_cast<T>(parsed);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (number != nullptr) {
            return static_cast<T>(*number);
        }
        if (const std::optional<std::string_view> text = TextOf(value)) {
            return static_cast<T>(ToFloat(*text));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const std::optional<std::string_view> text = TextOf(value)) {
            return std::string(*text);
        }
        if (number != nullptr) {
            std::string out = std::to_string(*number);
            out.erase(out.find_last_not_of('0') + 1);
            if (out.back() == '.') {
                out.pop_back();
            }
            return out;
        }
    }
    throw std::bad_any_cast();
}

} // namespace Quern
