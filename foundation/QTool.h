#pragma once

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector3.h"
#include "foundation/tables/TabLineReader.h"
#include "foundation/tables/TableRowParser.h"
#include "foundation/tables/TextNumber.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
class Shader;
} // namespace Engine

namespace Quern {

// Scene, text, time, hash and number helpers shared by the framework and the game code.
class QTool {
public:
    // Detaches every child at once and destroys it at the end of the frame.
    static void DestroyGameObjectChildren(Engine::GameObject* go);
    // The engine's shader of that name, looked up once per name (a miss is remembered too).
    static Engine::Shader* FindShader(std::string_view name);
    // MD5 of a file's bytes (the file opened for reading, other readers allowed) or of a stream, as 32
    // lower-case hexadecimal digits. Throws std::runtime_error when the file cannot be read.
    static std::string MD5_File(const std::string& path);
    static std::string MD5_Stream(std::istream& stream);
    static std::string MD5_bytes(std::string_view text);
    // The middle 16 digits of MD5_bytes.
    static std::string MD5_16bit(std::string_view text);

    // Scene graph.
    static void ResetLocalTransform(Engine::Transform& t);
    // Local transform to origin, identity and 1, keeping rotation or scale when asked.
    static void ResetTransform(Engine::Transform& t, bool selfRotation, bool selfScale);
    // Re-parents `child` under `parent` and resets its local transform as ResetTransform does.
    static void SetChild(Engine::Transform& child, Engine::Transform* parent, bool selfRotation = false,
                         bool selfScale = false);
    static void CopyTransformToTarget(const Engine::Transform& src, Engine::Transform& dst);
    // Layer of the object and all its descendants, inactive ones included.
    static void SetLayer(Engine::GameObject& go, int layer);
    // Depth-first search by name below `parent`, children in index order.
    static Engine::GameObject* DFSFindObject(const Engine::Transform& parent, std::string_view name);
    // A '/' path below `root`, or a name or path in the loaded scenes when `root` is null.
    static Engine::GameObject* GetGameObject(std::string_view name, const Engine::Transform* root = nullptr,
                                             bool isLog = false);
    template <class T> static T* GetChildComponent(const Engine::Transform& parent, std::string_view path) {
        Engine::Transform* t = parent.Find(path);
        return t != nullptr ? t->GetGameObject().template GetComponent<T>() : nullptr;
    }
    static std::string GetRootPathName(const Engine::Transform& t) { return t.Path(); }

    // Numbers.
    // 2 raised to the integer part of ln(n) / ln(2); 0 for n below 1.
    static int GetNearestPower2(int n);
    static bool CheckPow2(int n);
    // Greatest common divisor; when the smaller is below 1, the larger.
    static int GetGCD(int a, int b);
    static int IntLerp(int from, int to, float t) {
        return from + static_cast<int>(static_cast<float>(to - from) * t);
    }
    static std::uint32_t MakeDword(std::uint16_t low, std::uint16_t high) {
        return static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(high) << 16;
    }
    static std::uint16_t LoWord(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
    static std::uint16_t HiWord(std::uint32_t value) { return static_cast<std::uint16_t>(value >> 16); }
    static std::int64_t MakeLong(std::int32_t low, std::int32_t high) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32 |
                                         static_cast<std::uint32_t>(low));
    }
    static std::int32_t HiInt(std::int64_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(value) >> 32);
    }
    static std::int32_t LowInt(std::int64_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
    }
    // A draw on the engine's random source below `percent` (0 to 100).
    static bool Probability(float percent) { return Engine::Random::Range(0.0f, 100.0f) < percent; }
    static bool Probability(std::uint8_t percent) { return Engine::Random::Range(0, 100) < percent; }

    // Random "waves": "a-b" or "a~b" is a range, "a" a single number, parsed as QuernExtensions::ToFloat.
    static float GetWaveRandomNumber(std::string_view text);
    // Rounded to the nearest integer, halves to even.
    static int GetWaveRandomNumberInt(std::string_view text);
    // The first two numbers of "a~b" or "a-b"; missing ones are 0.
    static std::pair<float, float> ParseMinMaxNumber(std::string_view text);
    // "a": n == a; "a~b": a and b bound n inclusively, in either order; empty text: false.
    static bool IsBetweenWave(std::string_view text, float n);

    template <class T> static T GetRandomItemFromList(const std::vector<T>& list) {
        return list.empty()
                   ? T{}
                   : list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class A, class B> static bool ArraysEqual(const A& a, const B& b) {
        return std::ranges::equal(a, b);
    }

    // Text.
    static bool IsContains(std::string_view text, std::string_view value, char sep);
    // Trimmed non-empty parts of `text` split at any of `separators`, converted to T; a part that does not
    // convert throws std::invalid_argument.
    template <class T> static std::vector<T> Split(std::string_view text, std::string_view separators = "|");
    // "key d2 value d1" for every entry.
    template <class M>
    static std::string DictToSplitStr(const M& map, std::string_view d1, std::string_view d2);
    // Parts split at d1, each trimmed non-empty part split at its first d2 into key and value (a default
    // value without d2); a repeated key keeps its last value.
    template <class K, class V> static std::map<K, V> SplitToDict(std::string_view text, char d1, char d2);
    // Each "{n}" in `text` replaced with argument n (the engine's composite formatting).
    template <class... A> static std::string Format(std::string_view text, const A&... args) {
        return Engine::TextFormat::Format(text, args...);
    }
    static std::string FormatArgs(std::string_view text, std::span<const Engine::FormatArg> args) {
        return Engine::TextFormat::Format(text, args);
    }
    // Groups of the first ECMAScript match, the whole match first; empty when nothing matches.
    static std::vector<std::string> Match(const std::string& text, const std::string& pattern);
    // Upper-case first letter of each blank-separated word, the rest lower-case (ASCII letters).
    static std::string ToTitleCase(std::string_view text);
    // Lower-case, with the first letter of the text and of each sentence upper-case (ASCII letters).
    static std::string ToSentenceCase(std::string_view text);
    // Whether the trimmed text is a whole decimal number, optionally signed and with a fraction.
    static bool IsNumber(std::string_view text);
    // The integer with its digits grouped by three: NumberFormatTo3(-1234567, ",") is "-1,234,567".
    static std::string NumberFormatTo3(std::int64_t n, std::string_view sep = ",");
    // "1天2小时3分钟4秒", leaving out units that are 0 ("0秒" for no time).
    static std::string HumanizeTimeString(std::int64_t seconds);
    // From 10^4 up, n in whole units of 万 (10^4), 百万 (10^6), 千万 (10^7) or 亿 (10^8), the largest that
    // fits.
    static std::string HumanizeNumber(std::int64_t n);

    // UTC clock arithmetic from the Unix epoch, on the engine's replaceable wall clock.
    static std::int64_t GetUtcMilliseconds();
    static std::int64_t GetUtcSeconds();
    // Whole days since the epoch.
    static std::int64_t GetUtcDay();
    static double GetDeltaMinutes(Engine::SystemClock::TimePoint origin);
    static double GetDeltaHours(Engine::SystemClock::TimePoint origin);
    static double GetDeltaDay(Engine::SystemClock::TimePoint origin);
    // The instant `time` after the epoch, moved by `zone` hours.
    static Engine::SystemClock::TimePoint GetDateTimeByUtcMilliseconds(std::int64_t time, int zone = 0);
    static Engine::SystemClock::TimePoint GetDateTimeByUtcSeconds(std::int64_t time, int zone = 0);

    // Files.
    // Whether a temporary file can be created in `path` (it is deleted again).
    static bool HasWriteAccessToFolder(const std::string& path);

    // Bulk changes on the object and all its descendants, inactive ones included.
    // Start size, start speed and gravity modifier of every particle system multiplied by `scale`; the
    // scaling mode is left as it is.
    static void ScaleParticleSystem(Engine::GameObject& go, float scale);
    // The z of the centre of every box, sphere and capsule collider becomes `z`.
    static void AdjustCollidersCenterZ(Engine::GameObject& go, float z);
    static void SetStaticRecursively(Engine::GameObject& go);
    // The render queue of the own material copies of every particle renderer under `t` becomes `queue`.
    static void SetParticleSystemRenderQueue(Engine::Transform& t, int queue);

    // Device, types and names.
    // Whether the network is reached through a local-area (carrier-free) link.
    static bool IsWifi();
    // Resolves `host` on a worker thread; `callback` gets the first address as text on the main thread, or
    // empty text when the name does not resolve. A literal address comes back as it is, without a lookup.
    static void GetIpAddress(const std::string& host, std::function<void(const std::string&)> callback);
    // The component type that templates know under `name` (its type name); a dotted, namespace-qualified
    // name is also tried by its last part. Null when no such type is registered.
    static const Engine::ComponentFieldRegistry::Type* FindType(std::string_view name);
    // The names of an enumeration's values for ToEnum. Specialise for each enumeration with
    // `static constexpr std::array<std::pair<std::string_view, E>, N> values`.
    template <class E> struct EnumNames;
    // The value named exactly `text`; throws std::invalid_argument for an unknown name.
    template <class E> static E ToEnum(std::string_view text) {
        for (const auto& [name, value] : EnumNames<E>::values) {
            if (name == text) {
                return value;
            }
        }
        throw std::invalid_argument("no enumeration value named " + std::string(text));
    }
    // UTF-16 little-endian bytes of UTF-8 text; an invalid sequence becomes U+FFFD.
    static std::vector<std::uint8_t> Utf16Bytes(std::string_view text);
    // The text's UTF-16 bytes laid over `count` values of T: extra bytes are dropped, missing ones are 0.
    template <class T> static std::vector<T> StrBytesToArray(std::string_view text, int count) {
        static_assert(std::is_arithmetic_v<T>);
        std::vector<T> out(static_cast<size_t>(std::max(count, 0)));
        const std::vector<std::uint8_t> bytes = Utf16Bytes(text);
        if (const size_t n = std::min(bytes.size(), out.size() * sizeof(T)); n > 0) {
            std::memcpy(out.data(), bytes.data(), n);
        }
        return out;
    }

    // Ground-plane geometry on x and z. Angles are degrees of yaw: 0 along +z, 90 along +x.
    // `angle` brought into [0, 360).
    static float GetNormalizedAngle(float angle);
    // The yaw turn from direction `from` to direction `to`, in [0, 360).
    static float Angle(Engine::Vector3 from, Engine::Vector3 to);
    // Where the line through a1 and a2 crosses the line through b1 and b2 (y of a1); none when parallel.
    static std::optional<Engine::Vector3> LineIntersectionPoint(Engine::Vector3 a1, Engine::Vector3 a2,
                                                                Engine::Vector3 b1, Engine::Vector3 b2);
    // The point at yaw `angle` on the ellipse around `center` with half-axes `radiusX` and `radiusZ`.
    static Engine::Vector3 GetRelativePositionOfEllipse(Engine::Vector3 center, float radiusX, float radiusZ,
                                                        float angle);
    // `count` standing points spread evenly on a circle of `radius` around `center`, the first at yaw
    // `startAngle`.
    static std::vector<Engine::Vector3> GetSmartNpcPoints(Engine::Vector3 center, int count, float radius,
                                                          float startAngle = 0);
    // The segment from `from` to `to` moved sideways by `offset`, to its right for a positive offset.
    static std::pair<Engine::Vector3, Engine::Vector3> GetParallelPoints(Engine::Vector3 from,
                                                                         Engine::Vector3 to, float offset);

    // Fixed-layout records to bytes and back; BytesToStruct throws std::out_of_range past the end.
    template <class T> static std::array<std::uint8_t, sizeof(T)> StructToBytes(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::array<std::uint8_t, sizeof(T)> out;
        std::memcpy(out.data(), &value, sizeof(T));
        return out;
    }
    template <class T> static T BytesToStruct(std::span<const std::uint8_t> bytes, size_t offset = 0) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
        if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
            throw std::out_of_range("not enough bytes for the record");
        }
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    static void ResetForTests() { shaderCache.clear(); }

private:
    static inline std::map<std::string, Engine::Ref<Engine::Shader>, std::less<>> shaderCache;
};

template <class T> std::vector<T> QTool::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    Table::TabLineReader::Split(text, separators.empty() ? "|" : separators, parts);
    std::vector<T> out;
    for (std::string_view part : parts) {
        if (part = Table::TextNumber::Trim(part); !part.empty()) {
            out.push_back(Table::TableRowParser::ConvertString<T>(part));
        }
    }
    return out;
}

template <class M> std::string QTool::DictToSplitStr(const M& map, std::string_view d1, std::string_view d2) {
    std::ostringstream out;
    for (const auto& [key, value] : map) {
        out << key << d2 << value << d1;
    }
    return out.str();
}

template <class K, class V> std::map<K, V> QTool::SplitToDict(std::string_view text, char d1, char d2) {
    std::map<K, V> out;
    std::vector<std::string_view> parts;
    Table::TabLineReader::Split(text, std::string_view(&d1, 1), parts);
    for (std::string_view part : parts) {
        part = Table::TextNumber::Trim(part);
        if (part.empty()) {
            continue;
        }
        const size_t at = part.find(d2);
        K key = Table::TableRowParser::ConvertString<K>(part.substr(0, at));
        V value =
            at == std::string_view::npos ? V{} : Table::TableRowParser::ConvertString<V>(part.substr(at + 1));
        out.insert_or_assign(std::move(key), std::move(value));
    }
    return out;
}

inline const bool qToolResetRegistered =
    Engine::ResetRegistry::Add("Quern::QTool", [] { QTool::ResetForTests(); });

} // namespace Quern
