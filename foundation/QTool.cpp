/*
 * Free-standing helpers that mostly work on their arguments alone and hand engine work to
 * transforms, components and registries. The class keeps one piece of state between calls, the
 * shader cache that FindShader fills. Text ranges are split by SplitKeepEmpty and read with
 * QuernExtensions::ToFloat, the UTC getters share one millisecond reading, and the ground-plane
 * functions share the yaw convention set by Yaw. GetIpAddress is the one that leaves the calling
 * thread: its lookup runs on a worker through QAsync and the result comes back through a later
 * step.
 */
#include "foundation/QTool.h"

#include "engine/assets/Shader.h"
#include "engine/core/AsciiCase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "foundation/QAsync.h"
#include "foundation/QAsyncManager.h"
#include "foundation/QuernExtensions.h"
#include "foundation/patch/Md5.h"
#include "foundation/patch/PatchList.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <memory>
#include <netdb.h>
#include <numbers>
#include <random>
#include <regex>
#include <stdexcept>
#include <vector>

namespace Quern {

namespace {

// The parts are views, not copies, so the buffer behind `text` must outlive them. The callers here
// use them up before they return.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    Table::TabLineReader::Split(text, separators, parts);
    return parts;
}

char Upper(char c) {
    return Engine::AsciiCase::Upper(c);
}

char Lower(char c) {
    return Engine::AsciiCase::Lower(c);
}

// The cast matters because std::isalpha is undefined for negative values, which the bytes of
// non-ASCII UTF-8 text are wherever char is signed.
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::int64_t MillisecondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               Engine::SystemClock::Now().time_since_epoch())
        .count();
}

} // namespace

void QTool::DestroyGameObjectChildren(Engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    Engine::Transform& t = go->GetTransform();
    // Child 0 is taken again and again because each detach shifts the remaining children down. An
    // index that counted up would skip every second child.
    while (t.ChildCount() > 0) {
        Engine::Transform& child = t.GetChild(0);
        Engine::Object::Destroy(&child.GetGameObject());
        // Destruction is deferred, so this detach is what lowers ChildCount and ends the loop. It
        // also has to follow Destroy without the child being gone yet.
        child.SetParent(nullptr);
    }
}

std::string QTool::MD5_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return MD5_Stream(in);
}

std::string QTool::MD5_Stream(std::istream& stream) {
    Md5 md5;
    std::vector<char> chunk(1 << 16);
    // A read that comes up short sets the fail state but still reports its bytes in gcount, so the
    // second test keeps the tail. A stream of 100000 bytes is hashed as 65536 and then 34464
    // bytes; the next read yields 0 and ends the loop. Hashing starts at the stream's current
    // position.
    while (stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || stream.gcount() > 0) {
        md5.Update(std::string_view(chunk.data(), static_cast<size_t>(stream.gcount())));
    }
    return md5.HexDigest();
}

std::string QTool::MD5_bytes(std::string_view text) {
    return PatchList::Md5(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Drops the first and last 8 of the 32 digits, keeping those at index 8 to 23.
std::string QTool::MD5_16bit(std::string_view text) {
    return MD5_bytes(text).substr(8, 16);
}

void QTool::ResetLocalTransform(Engine::Transform& t) {
    ResetTransform(t, false, false);
}

void QTool::ResetTransform(Engine::Transform& t, bool selfRotation, bool selfScale) {
    t.SetLocalPosition(Engine::Vector3::Zero());
    if (!selfRotation) {
        t.SetLocalRotation(Engine::Quaternion::Identity());
    }
    if (!selfScale) {
        t.SetLocalScale(Engine::Vector3::One());
    }
}

// The parent is set first, so the reset values are local to the new parent. With both flags true
// only the position is reset.
void QTool::SetChild(Engine::Transform& child, Engine::Transform* parent, bool selfRotation, bool selfScale) {
    child.SetParent(parent, false);
    ResetTransform(child, selfRotation, selfScale);
}

// Only local values are copied, so two transforms under different parents can still end up at
// different places in the world.
void QTool::CopyTransformToTarget(const Engine::Transform& src, Engine::Transform& dst) {
    dst.SetLocalPosition(src.LocalPosition());
    dst.SetLocalRotation(src.LocalRotation());
    dst.SetLocalScale(src.LocalScale());
}

void QTool::SetLayer(Engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        SetLayer(t.GetChild(i).GetGameObject(), layer);
    }
}

Engine::GameObject* QTool::DFSFindObject(const Engine::Transform& parent, std::string_view name) {
    Engine::Transform* found = parent.FindDeep(name);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

Engine::GameObject* QTool::GetGameObject(std::string_view name, const Engine::Transform* root,
                                         bool /*isLog*/) {
    if (root == nullptr) {
        return Engine::GameObject::Find(name);
    }
    Engine::Transform* found = root->Find(name);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// Truncation picks the lower power, not the closest one: for 100 the quotient is about 6.64, so 1
// << 6 gives 64. The cap of 30 keeps the shift inside a positive int, and the early return keeps
// zero and negative numbers out of the logarithm.
int QTool::GetNearestPower2(int n) {
    if (n < 1) {
        return 0;
    }
    // In 32-bit float, where 0.6931472 is ln 2 itself and exact powers of two map to themselves.
    // Numbers near INT_MAX round up to 2^31 as floats; the result stays an int.
    return 1 << std::min(static_cast<int>(std::log(static_cast<float>(n)) / 0.6931472f), 30);
}

bool QTool::CheckPow2(int n) {
    // The counter is 64 bits wide so that it can step past INT_MAX and end the loop without
    // overflow. Zero and negative n never enter the loop and give false; 1 gives true.
    for (std::int64_t p = 1; p <= n; p *= 2) {
        if (p == n) {
            return true;
        }
    }
    return false;
}

int QTool::GetGCD(int a, int b) {
    int larger = std::max(a, b);
    int smaller = std::min(a, b);
    if (smaller < 1) {
        return larger;
    }
    while (smaller != 0) {
        // std::exchange stores the remainder in `smaller` and returns its old value, which becomes
        // `larger`. For 12 and 18 the pair goes from (18, 12) to (12, 6) to (6, 0), giving 6.
        larger = std::exchange(smaller, larger % smaller);
    }
    return larger;
}

// Empty text and a single number return without drawing, so they leave the engine's random
// sequence where it was. The bounds may come in either order, and parts after the second are
// ignored.
float QTool::GetWaveRandomNumber(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const std::vector<std::string_view> parts = SplitKeepEmpty(text, "-~");
    const float first = QuernExtensions::ToFloat(parts[0]);
    if (parts.size() == 1) {
        return first;
    }
    const float second = QuernExtensions::ToFloat(parts[1]);
    return Engine::Random::Range(std::min(first, second), std::max(first, second));
}

int QTool::GetWaveRandomNumberInt(std::string_view text) {
    return static_cast<int>(std::nearbyint(GetWaveRandomNumber(text)));
}

// The numbers keep their written order, unlike in GetWaveRandomNumber: "5~2" gives {5, 2}, and "4"
// gives {4, 0}.
std::pair<float, float> QTool::ParseMinMaxNumber(std::string_view text) {
    const std::vector<std::string_view> parts = SplitKeepEmpty(text, "~-");
    return {QuernExtensions::ToFloat(parts[0]), parts.size() > 1 ? QuernExtensions::ToFloat(parts[1]) : 0.0f};
}

bool QTool::IsBetweenWave(std::string_view text, float n) {
    if (text.empty()) {
        return false;
    }
    // Only '~' separates here, so a '-' stays part of its number. A single number is compared for
    // exact float equality.
    const std::vector<std::string_view> parts = SplitKeepEmpty(text, "~");
    const float first = QuernExtensions::ToFloat(parts[0]);
    if (parts.size() == 1) {
        return n == first;
    }
    const float second = QuernExtensions::ToFloat(parts[1]);
    return n >= std::min(first, second) && n <= std::max(first, second);
}

// Whole parts are compared, without trimming: "10" is not found in "1|100", and blanks around a
// part count.
bool QTool::IsContains(std::string_view text, std::string_view value, char sep) {
    const std::vector<std::string_view> parts = SplitKeepEmpty(text, std::string_view(&sep, 1));
    return std::ranges::find(parts, value) != parts.end();
}

std::vector<std::string> QTool::Match(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) {
        return {};
    }
    // A group that took no part in the match becomes an empty string, so index n is always group
    // n. A malformed pattern makes std::regex throw std::regex_error.
    return {match.begin(), match.end()};
}

std::string QTool::ToTitleCase(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        c = wordStart ? Upper(c) : Lower(c);
        // Only white space starts a new word, so "big-world" becomes "Big-world".
        wordStart = std::isspace(static_cast<unsigned char>(c)) != 0;
    }
    return out;
}

std::string QTool::ToSentenceCase(std::string_view text) {
    std::string out(text);
    bool sentenceStart = true;
    for (char& c : out) {
        // Characters that are not letters leave the flag alone, so the capital waits for the first
        // letter: "hi! 2 dogs" becomes "Hi! 2 Dogs".
        if (IsLetter(c)) {
            c = sentenceStart ? Upper(c) : Lower(c);
            sentenceStart = false;
        } else if (c == '.' || c == '!' || c == '?') {
            sentenceStart = true;
        }
    }
    return out;
}

bool QTool::IsNumber(std::string_view text) {
    return Table::TextNumber::Parse<double>(text).has_value();
}

std::string QTool::NumberFormatTo3(std::int64_t n, std::string_view sep) {
    const std::string digits = std::to_string(n);
    const size_t signLength = n < 0 ? 1 : 0;
    std::string out = digits.substr(0, signLength);
    for (size_t i = signLength; i < digits.size(); ++i) {
        // A separator goes before a digit when the number of digits left, this one included, is a
        // multiple of three. In 1234567 that is before the 2 (six left) and the 5 (three left).
        // The first test prevents a leading separator in numbers such as 123456. Working on the
        // text avoids negating n, which would overflow for the smallest value.
        if (i > signLength && (digits.size() - i) % 3 == 0) {
            out += sep;
        }
        out += digits[i];
    }
    return out;
}

std::string QTool::HumanizeTimeString(std::int64_t seconds) {
    // Each remainder strips the larger units before the division. For 93784 the counts are 1, 7384
    // / 3600 = 2, 184 / 60 = 3 and 4.
    const std::pair<std::int64_t, std::string_view> units[] = {{seconds / 86400, "天"},
                                                               {seconds % 86400 / 3600, "小时"},
                                                               {seconds % 3600 / 60, "分钟"},
                                                               {seconds % 60, "秒"}};
    std::string out;
    for (const auto& [count, word] : units) {
        if (count != 0) {
            out += std::to_string(count) + std::string(word);
        }
    }
    return out.empty() ? "0秒" : out;
}

std::string QTool::HumanizeNumber(std::int64_t n) {
    const std::pair<std::int64_t, std::string_view> units[] = {
        {100000000, "亿"}, {10000000, "千万"}, {1000000, "百万"}, {10000, "万"}};
    // The units run from large to small, so the first that fits wins. The division drops the rest:
    // 12345678 becomes "1千万" and -25000 becomes "-2万". Comparing with -size avoids taking an
    // absolute value, which would overflow for the smallest n.
    for (const auto& [size, word] : units) {
        if (n >= size || n <= -size) {
            return std::to_string(n / size) + std::string(word);
        }
    }
    return std::to_string(n);
}

std::int64_t QTool::GetUtcMilliseconds() {
    return MillisecondsSinceEpoch();
}

std::int64_t QTool::GetUtcSeconds() {
    return MillisecondsSinceEpoch() / 1000;
}

std::int64_t QTool::GetUtcDay() {
    return MillisecondsSinceEpoch() / 86400000;
}

// The double-based duration keeps fractions: 90 seconds after `origin` is 1.5. An origin in the
// future gives a negative result; the hour and day versions work the same way.
double QTool::GetDeltaMinutes(Engine::SystemClock::TimePoint origin) {
    return std::chrono::duration<double, std::ratio<60>>(Engine::SystemClock::Now() - origin).count();
}

double QTool::GetDeltaHours(Engine::SystemClock::TimePoint origin) {
    return std::chrono::duration<double, std::ratio<3600>>(Engine::SystemClock::Now() - origin).count();
}

double QTool::GetDeltaDay(Engine::SystemClock::TimePoint origin) {
    return std::chrono::duration<double, std::ratio<86400>>(Engine::SystemClock::Now() - origin).count();
}

// The offset is added to the instant itself, so the result shows the zone's wall clock when read
// as UTC: time 0 with zone 8 reads 08:00. It should not be compared with unshifted instants.
Engine::SystemClock::TimePoint QTool::GetDateTimeByUtcMilliseconds(std::int64_t time, int zone) {
    return Engine::SystemClock::TimePoint(std::chrono::milliseconds(time) + std::chrono::hours(zone));
}

Engine::SystemClock::TimePoint QTool::GetDateTimeByUtcSeconds(std::int64_t time, int zone) {
    return GetDateTimeByUtcMilliseconds(time * 1000, zone);
}

bool QTool::HasWriteAccessToFolder(const std::string& path) {
    std::random_device seed;
    // Opening the probe would truncate a file of the same name, so a random number in the name
    // makes a clash unlikely.
    const std::filesystem::path probe =
        std::filesystem::path(path) / (".write_probe_" + std::to_string(seed()) + ".tmp");
    {
        // The enclosing block closes the stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary);
        if (!out || !(out << 'x')) {
            return false;
        }
    }
    // With an error code, a failed removal does not throw, and the answer stays true.
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return true;
}

namespace {

bool IsLiteralAddress(const std::string& host) {
    // The IPv6 structure is large enough to receive either kind of parsed address; its contents
    // are not used.
    in6_addr parsed{};
    return inet_pton(AF_INET, host.c_str(), &parsed) == 1 || inet_pton(AF_INET6, host.c_str(), &parsed) == 1;
}

std::string FirstAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list each address once per type. The family is left
    // open, so the first entry may be IPv4 or IPv6.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return {};
    }
    // Frees the whole list on both returns below.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, freeaddrinfo);
    char text[NI_MAXHOST];
    if (getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) {
        return {};
    }
    return text;
}

// The arguments are x then z, not the usual y then x, which puts 0 on +z and 90 on +x. The result
// lies within -180 to 180, and y is ignored.
float Yaw(Engine::Vector3 v) {
    return std::atan2(v.x, v.z) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

bool QTool::IsWifi() {
    return Engine::Application::InternetReachability() ==
           Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void QTool::GetIpAddress(const std::string& host, std::function<void(const std::string&)> callback) {
    if (!callback) {
        return;
    }
    if (IsLiteralAddress(host)) {
        // The callback is queued instead of called here, so it does not run inside this call even
        // for a literal address. Without a manager instance it is dropped.
        if (QAsyncManager::Instance() != nullptr) {
            QAsyncManager::AddMainThreadCall([host, callback = std::move(callback)] { callback(host); });
        }
        return;
    }
    // The worker writes this string and the final step reads it. Both closures share ownership, so
    // it outlives this call, and the write comes before done().
    auto address = std::make_shared<std::string>();
    QAsync::Start()
        ->Thread(
            [host, address](const std::any&, const QAsync::Next& done) {
                *address = FirstAddress(host);
                done();
            },
            std::any(), Engine::PendingWork::Kind::Network)
        .Then([address, callback = std::move(callback)] { callback(*address); });
}

const Engine::ComponentFieldRegistry::Type* QTool::FindType(std::string_view name) {
    if (const auto* type = Engine::ComponentFieldRegistry::Find(name)) {
        return type;
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return nullptr;
    }
    // The full name has already failed, so "Game.UI.Panel" is now looked up as "Panel".
    return Engine::ComponentFieldRegistry::Find(name.substr(dot + 1));
}

std::vector<std::uint8_t> QTool::Utf16Bytes(std::string_view text) {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("no UTF-16 converter");
    }
    // Closes the converter on every way out, including an exception from the allocations below.
    std::unique_ptr<void, int (*)(iconv_t)> converter(cd, iconv_close);
    std::string in(text);
    char* src = in.data();
    size_t left = in.size();
    // Every UTF-8 byte gives at most two UTF-16 bytes, a replaced one included.
    std::vector<std::uint8_t> out(in.size() * 2);
    char* dst = reinterpret_cast<char*>(out.data());
    size_t room = out.size();
    while (left > 0 && iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1)) {
        // Only malformed or cut-off input is repaired; other errors end the conversion with what
        // has been written. The bytes FD FF are U+FFFD in little-endian order. One input byte is
        // skipped per replacement, so 41 FF 42 becomes 41 00 FD FF 42 00, and a longer broken
        // sequence can yield several replacements.
        if (errno != EILSEQ && errno != EINVAL) {
            break;
        }
        *dst++ = static_cast<char>(0xFD);
        *dst++ = static_cast<char>(0xFF);
        room -= 2;
        ++src;
        --left;
    }
    out.resize(out.size() - room);
    return out;
}

float QTool::GetNormalizedAngle(float angle) {
    // std::fmod keeps the sign of its first argument, hence the correction: 725 gives 5, while -90
    // stays -90 and becomes 270.
    float a = std::fmod(angle, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    // A tiny negative angle rounds up to 360.
    return a >= 360.0f ? 0.0f : a;
}

float QTool::Angle(Engine::Vector3 from, Engine::Vector3 to) {
    return GetNormalizedAngle(Yaw(to) - Yaw(from));
}

std::optional<Engine::Vector3> QTool::LineIntersectionPoint(Engine::Vector3 a1, Engine::Vector3 a2,
                                                            Engine::Vector3 b1, Engine::Vector3 b2) {
    const float dax = a2.x - a1.x, daz = a2.z - a1.z;
    const float dbx = b2.x - b1.x, dbz = b2.z - b1.z;
    // This equals the product of both lengths and the sine of the angle between the lines. Scaling
    // the tolerance by the lengths makes the test depend on the angle, not on the size of the
    // input.
    const float cross = dax * dbz - daz * dbx;
    // Parallel, or a line given by one point.
    if (std::fabs(cross) <= 1e-6f * std::hypot(dax, daz) * std::hypot(dbx, dbz)) {
        return std::nullopt;
    }
    // `t` is the position along a1 to a2 and is not limited to 0 to 1, so the crossing may lie
    // outside both segments. For a from (0, 0) to (2, 0) and b from (1, -1) to (1, 1) in x and z,
    // cross is 4 and t is 2 / 4, giving (1, 0).
    const float t = ((b1.x - a1.x) * dbz - (b1.z - a1.z) * dbx) / cross;
    return Engine::Vector3{a1.x + t * dax, a1.y, a1.z + t * daz};
}

Engine::Vector3 QTool::GetRelativePositionOfEllipse(Engine::Vector3 center, float radiusX, float radiusZ,
                                                    float angle) {
    // Sine goes with x and cosine with z to match Yaw. With unequal radii, `angle` is the
    // ellipse's parameter and equals the true yaw only at multiples of 90.
    const float rad = angle * std::numbers::pi_v<float> / 180.0f;
    return {center.x + radiusX * std::sin(rad), center.y, center.z + radiusZ * std::cos(rad)};
}

std::vector<Engine::Vector3> QTool::GetSmartNpcPoints(Engine::Vector3 center, int count, float radius,
                                                      float startAngle) {
    std::vector<Engine::Vector3> points;
    for (int i = 0; i < count; ++i) {
        // Dividing by `count` keeps the last point off the first: 4 points from 0 stand at 0, 90,
        // 180 and 270. A count of 0 or less skips the loop and gives an empty list.
        const float angle = startAngle + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(GetRelativePositionOfEllipse(center, radius, radius, angle));
    }
    return points;
}

std::pair<Engine::Vector3, Engine::Vector3> QTool::GetParallelPoints(Engine::Vector3 from, Engine::Vector3 to,
                                                                     float offset) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::hypot(dx, dz);
    // Without a direction there is no sideways, so both points come back unmoved and the division
    // by zero is avoided.
    if (length == 0) {
        return {from, to};
    }
    // This is the direction turned a quarter to the right: heading along +z with offset 2 gives a
    // side of (2, 0, 0). Both heights stay as they are.
    const Engine::Vector3 side{dz / length * offset, 0, -dx / length * offset};
    return {from + side, to + side};
}

Engine::Shader* QTool::FindShader(std::string_view name) {
    if (auto it = shaderCache.find(name); it != shaderCache.end()) {
        return it->second.Get();
    }
    Engine::Shader* shader = Engine::Shader::Find(name);
    // A null result is stored as well, so a shader that becomes available after a miss is not seen
    // until the cache is cleared.
    shaderCache.emplace(std::string(name), shader);
    return shader;
}

void QTool::ScaleParticleSystem(Engine::GameObject& go, float scale) {
    for (Engine::ParticleSystem* ps : go.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        ps->main.startSizeMultiplier *= scale;
        ps->main.startSpeedMultiplier *= scale;
        ps->main.gravityModifier *= scale;
    }
}

void QTool::AdjustCollidersCenterZ(Engine::GameObject& go, float z) {
    // The generic parameter lets one lambda serve three collider types. The centre is read,
    // changed and written back so that x and y survive.
    auto adjust = [z](auto* c) {
        Engine::Vector3 center = c->Center();
        center.z = z;
        c->SetCenter(center);
    };
    std::ranges::for_each(go.GetComponentsInChildren<Engine::BoxCollider>(true), adjust);
    std::ranges::for_each(go.GetComponentsInChildren<Engine::SphereCollider>(true), adjust);
    std::ranges::for_each(go.GetComponentsInChildren<Engine::CapsuleCollider>(true), adjust);
}

void QTool::SetParticleSystemRenderQueue(Engine::Transform& t, int queue) {
    for (auto* renderer : t.GetGameObject().GetComponentsInChildren<Engine::ParticleSystemRenderer>(true)) {
        for (Engine::Material* m : renderer->Materials()) {
            // Material slots may be empty.
            if (m != nullptr) {
                m->SetRenderQueue(queue);
            }
        }
    }
}

void QTool::SetStaticRecursively(Engine::GameObject& go) {
    go.isStatic = true;
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        SetStaticRecursively(t.GetChild(i).GetGameObject());
    }
}

} // namespace Quern
