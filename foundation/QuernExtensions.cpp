/*
 * Changes single parts of positions and sizes, measures distances in the xz plane, and turns text
 * or std::any values into numbers. The coordinate setters read the whole value, replace one part
 * and write it back, so the other parts keep what they had. The To... functions share one strict
 * parser, while TextOf and NumberOf unpack a std::any for the Get template of the header. Nothing
 * here keeps state between calls.
 */
#include "foundation/QuernExtensions.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/canvas/RectTransform.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quern {

namespace {

// The result is a view into the caller's characters and must not outlive them. For "  42 " the
// first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to keep; leaving here keeps npos out of the
    // arithmetic below.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The vector comes in by value, so only a copy is changed. The member pointer selects the
// coordinate, which lets one function serve all six position setters.
Engine::Vector3 With(Engine::Vector3 v, float Engine::Vector3::*axis, float value) {
    v.*axis = value;
    return v;
}

template <class T> T Parse(std::string_view text) {
    // Only text of length zero takes this path. Text of blanks alone goes on, is empty after
    // trimming and throws below.
    if (text.empty()) {
        return T{};
    }
    std::string_view t = Trim(text);
    // std::from_chars does not accept a leading plus sign, so one is removed here. A second one
    // stays, and "++5" is rejected.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    T value{};
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up: "12abc" parses as 12 but stops early, so it throws. A value
    // that T cannot hold sets ec and ends in the same std::invalid_argument.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        throw std::invalid_argument("not a number: '" + std::string(text) + "'");
    }
    return value;
}

} // namespace

void QuernExtensions::SetWidth(Engine::RectTransform& rect, float width) {
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

void QuernExtensions::SetHeight(Engine::RectTransform& rect, float height) {
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}

void QuernExtensions::SetPositionX(Engine::Transform& t, float v) {
    t.SetPosition(With(t.Position(), &Engine::Vector3::x, v));
}

void QuernExtensions::SetPositionY(Engine::Transform& t, float v) {
    t.SetPosition(With(t.Position(), &Engine::Vector3::y, v));
}

void QuernExtensions::SetPositionZ(Engine::Transform& t, float v) {
    t.SetPosition(With(t.Position(), &Engine::Vector3::z, v));
}

void QuernExtensions::SetLocalPositionX(Engine::Transform& t, float v) {
    t.SetLocalPosition(With(t.LocalPosition(), &Engine::Vector3::x, v));
}

void QuernExtensions::SetLocalPositionY(Engine::Transform& t, float v) {
    t.SetLocalPosition(With(t.LocalPosition(), &Engine::Vector3::y, v));
}

void QuernExtensions::SetLocalPositionZ(Engine::Transform& t, float v) {
    t.SetLocalPosition(With(t.LocalPosition(), &Engine::Vector3::z, v));
}

void QuernExtensions::SetLocalScale(Engine::Transform& t, float scale) {
    t.SetLocalScale({scale, scale, scale});
}

void QuernExtensions::SetLocalScaleZero(Engine::Transform& t) {
    t.SetLocalScale(Engine::Vector3::Zero());
}

float QuernExtensions::GetPositionX(const Engine::Transform& t) {
    return t.Position().x;
}

float QuernExtensions::GetPositionY(const Engine::Transform& t) {
    return t.Position().y;
}

float QuernExtensions::GetPositionZ(const Engine::Transform& t) {
    return t.Position().z;
}

float QuernExtensions::GetLocalPositionX(const Engine::Transform& t) {
    return t.LocalPosition().x;
}

float QuernExtensions::GetLocalPositionY(const Engine::Transform& t) {
    return t.LocalPosition().y;
}

float QuernExtensions::GetLocalPositionZ(const Engine::Transform& t) {
    return t.LocalPosition().z;
}

Engine::Vector2 QuernExtensions::ToVector2(Engine::Vector3 v, bool xz) {
    return {v.x, xz ? v.z : v.y};
}

double QuernExtensions::DistanceXZ(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(static_cast<double>(dx * dx + dz * dz));
}

bool QuernExtensions::HasRigidbody(const Engine::GameObject& go) {
    return go.GetComponent<Engine::Rigidbody>() != nullptr;
}

bool QuernExtensions::HasAnimation(const Engine::GameObject& go) {
    return go.GetComponent<Engine::Animation>() != nullptr;
}

void QuernExtensions::SetSpeed(Engine::Animation& animation, float speed) {
    // A missing clip or state is skipped silently, because the state can only be looked up under
    // the clip's name.
    if (Engine::AnimationClip* clip = animation.clip.Get()) {
        if (Engine::AnimationState* state = animation.GetState(clip->Name())) {
            state->speed = speed;
        }
    }
}

double QuernExtensions::MagnitudeXZ(Engine::Vector3 v) {
    return std::sqrt(static_cast<double>(v.x * v.x + v.z * v.z));
}

// The view points at characters owned by `value`, or by whatever a held view or pointer refers to,
// so use it before those change or go away.
std::optional<std::string_view> QuernExtensions::TextOf(const std::any& value) {
    if (const auto* s = std::any_cast<std::string>(&value)) {
        return *s;
    }
    if (const auto* v = std::any_cast<std::string_view>(&value)) {
        return *v;
    }
    // A held null pointer counts as no text, since a std::string_view must not be built from null.
    if (const auto* c = std::any_cast<const char*>(&value); c != nullptr && *c != nullptr) {
        return std::string_view(*c);
    }
    return std::nullopt;
}

// The result points either into `value` or at `storage`, so both must outlive its use. `storage`
// is written only when the number is held as a type other than double.
const double* QuernExtensions::NumberOf(const std::any& value, double& storage) {
    if (const double* d = std::any_cast<double>(&value)) {
        return d;
    }
    // The argument only carries the type N. std::any_cast matches the exact stored type and
    // converts nothing, so every accepted type has to be tried by name.
    auto as = [&]<class N>(N) -> bool {
        if (const N* n = std::any_cast<N>(&value)) {
            storage = static_cast<double>(*n);
            return true;
        }
        return false;
    };
    // The chain stops at the first match. A bool counts as a number, true becoming 1. long and
    // long long are both listed because std::int64_t is the same type as at most one of them.
    const bool found = as(0.0f) || as(0) || as(0u) || as(std::int64_t{}) || as(std::uint64_t{}) ||
                       as(std::int16_t{}) || as(std::uint16_t{}) || as(std::int8_t{}) || as(std::uint8_t{}) ||
                       as(false) || as(0L) || as(0LL);
    return found ? &storage : nullptr;
}

// std::from_chars treats this type as a number and not as a character: "65" gives 65, while "256"
// and "-1" throw.
std::uint8_t QuernExtensions::ToByte(std::string_view text) {
    return Parse<std::uint8_t>(text);
}

std::int32_t QuernExtensions::ToInt32(std::string_view text) {
    return Parse<std::int32_t>(text);
}

std::int64_t QuernExtensions::ToInt64(std::string_view text) {
    return Parse<std::int64_t>(text);
}

// Exponents are accepted, so "1e3" gives 1000, and the decimal mark is a point whatever the
// locale.
float QuernExtensions::ToFloat(std::string_view text) {
    return Parse<float>(text);
}

} // namespace Quern
