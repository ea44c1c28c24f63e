/*
 * Static helpers for stored data, input checks, SMS links and scene paths. Lists are stored as one
 * JSON array under a single key, so the item operations read the whole list, change it in memory
 * and write it back through SaveData. The password rules decode UTF-8 first, so that they count
 * characters instead of bytes. The scene helpers walk Transform parents and children and return
 * pointers to objects they do not own.
 */
#include "sdk/account/RillUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/channel/Halloa_Pylon_Common_Dummy.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace RillSDK {

namespace {

// Holds the one opener shared by the process; being function-local, it is constructed on first
// use, whatever the static initialisation order.
std::function<void(std::string_view)>& UrlOpener() {
    static std::function<void(std::string_view)> opener;
    return opener;
}

bool IsWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The code points of UTF-8 text; a byte that starts no valid sequence counts as one character.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the sequence length. For E4 B8 AD, E4 >> 4 is
        // 14, so n is 3; the mask keeps 4, and the two following bytes add six bits each, giving
        // U+4E2D.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is taken as a single byte, which keeps the
        // reads below in bounds.
        if (i + n > text.size()) {
            n = 1;
        }
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void Collect(Engine::GameObject& go, const std::string& path,
             std::map<std::string, Engine::GameObject*>& out) {
    // emplace keeps the first entry, so of two siblings with the same name only the earlier is
    // listed; children of the later one still appear where their paths are free.
    out.emplace(path, &go);
    Engine::Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::GameObject& child = t.GetChild(i).GetGameObject();
        Collect(child, path + child.Name() + "/", out);
    }
}

} // namespace

void RillUtils::SaveData(std::string_view key, std::string_view value) {
    Engine::PlayerPrefs::SetString(key, value);
    Engine::PlayerPrefs::Save();
}

std::string RillUtils::GetData(std::string_view key) {
    // A missing key reads as "", the same as a stored empty string.
    return Engine::PlayerPrefs::GetString(key, "");
}

void RillUtils::DelData(std::string_view key) {
    Engine::PlayerPrefs::DeleteKey(key);
    Engine::PlayerPrefs::Save();
}

void RillUtils::SaveList(std::string_view key, const std::vector<std::string>& list) {
    // The replace handler substitutes invalid UTF-8; the default handler would throw from dump.
    SaveData(key, nlohmann::json(list).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> RillUtils::GetList(std::string_view key) {
    // With exceptions turned off, empty or malformed text parses to a discarded value, which is
    // not an array and so ends as an empty list.
    const auto json = nlohmann::json::parse(GetData(key), nullptr, false);
    std::vector<std::string> out;
    if (!json.is_array()) {
        return out;
    }
    for (const auto& item : json) {
        // Items that are not strings are kept as their JSON text, so the number 5 becomes "5" and
        // the positions of the others do not shift.
        out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    }
    return out;
}

// Puts the newest item first and drops the oldest from the end: with max 2, adding c to [a, b]
// stores [c, a]. Equal values are not merged, and a max of 0 or less stores an empty list.
void RillUtils::SaveListItem(std::string_view key, std::string_view value, int max) {
    std::vector<std::string> list = GetList(key);
    list.insert(list.begin(), std::string(value));
    while (!list.empty() && static_cast<int>(list.size()) > max) {
        list.pop_back();
    }
    SaveList(key, list);
}

std::optional<std::string> RillUtils::GetListItem(std::string_view key, int index) {
    const std::vector<std::string> list = GetList(key);
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return std::nullopt;
    }
    return list[index];
}

void RillUtils::DelListItem(std::string_view key, int index) {
    std::vector<std::string> list = GetList(key);
    if (index >= 0 && index < static_cast<int>(list.size())) {
        list.erase(list.begin() + index);
    }
    // Runs even when the index was out of range; the list is then written back with the same
    // items.
    SaveList(key, list);
}

bool RillUtils::isPhoneNumber(std::string_view text) {
    return text.size() == 11 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool RillUtils::isSmsCode(std::string_view text) {
    return text.size() >= 4 && text.size() <= 6 && std::all_of(text.begin(), text.end(), IsWord);
}

bool RillUtils::isPassword(std::string_view text) {
    std::size_t units = 0;
    for (char32_t c : CodePoints(text)) {
        if (IsSpace(c)) {
            return false;
        }
        // Code points from U+10000 up take two UTF-16 units, so ten such emoji make 20 units and
        // pass, while eleven make 22 and fail.
        units += c >= 0x10000 ? 2 : 1;
    }
    return units >= 4 && units <= 20;
}

// Counts code points, not UTF-16 units as isPassword does. "Ab1" is too short and gives 1,
// "abc123" has two classes and gives 2, and "Abc12!" has four, capped to 3.
int RillUtils::GetPasswordStrength(std::string_view text) {
    const std::vector<char32_t> chars = CodePoints(text);
    if (chars.empty()) {
        return 0;
    }
    if (chars.size() < 6) {
        return 1;
    }
    bool lower = false, upper = false, digit = false, other = false;
    for (char32_t c : chars) {
        lower |= c >= 'a' && c <= 'z';
        upper |= c >= 'A' && c <= 'Z';
        digit |= c >= '0' && c <= '9';
        other |= !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9');
    }
    return std::min(3, int(lower) + int(upper) + int(digit) + int(other));
}

void RillUtils::ComposeSms(std::string_view receiver, std::string_view body) {
    const std::string url = "sms:" + std::string(receiver) + "?body=" + Engine::WebRequest::EscapeURL(body);
    if (const auto& opener = UrlOpener()) {
        opener(url);
    } else {
        Engine::Log::Info("open URL " + url);
    }
}

void RillUtils::SetUrlOpener(std::function<void(std::string_view)> opener) {
    UrlOpener() = std::move(opener);
}

std::string RillUtils::GetDeviceID() {
    return Halloa_Pylon_Common_Dummy::NativeDeviceId();
}

std::map<std::string, Engine::GameObject*> RillUtils::GetChildren(Engine::GameObject* root) {
    std::map<std::string, Engine::GameObject*> out;
    if (root != nullptr) {
        Collect(*root, "", out);
    }
    return out;
}

std::optional<std::string> RillUtils::GetRelativePath(Engine::GameObject* child, Engine::GameObject* parent) {
    if (child == nullptr || parent == nullptr) {
        return std::nullopt;
    }
    std::string path;
    // Climbs from child towards the top and puts each name in front, so the path reads downwards;
    // parent's own name is left out because the test comes first.
    for (Engine::Transform* t = &child->GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->GetGameObject() == parent) {
            return path;
        }
        path = t->GetGameObject().Name() + "/" + path;
    }
    return std::nullopt;
}

Engine::GameObject* RillUtils::GetSceneObject(Engine::GameObject* root,
                                              const std::optional<std::string_view>& path) {
    if (!path || root == nullptr) {
        return root;
    }
    Engine::GameObject* at = root;
    std::string_view rest = *path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // Without a further slash the rest becomes empty, which ends the loop after this segment;
        // a trailing slash therefore makes no difference.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty()) {
            continue;
        }
        Engine::Transform& t = at->GetTransform();
        if (segment == "..") {
            // The walk can climb above the starting object, but going past the top of the
            // hierarchy gives null.
            if (t.Parent() == nullptr) {
                return nullptr;
            }
            at = &t.Parent()->GetGameObject();
            continue;
        }
        Engine::GameObject* next = nullptr;
        for (int i = 0; i < t.ChildCount() && next == nullptr; ++i) {
            if (t.GetChild(i).GetGameObject().Name() == segment) {
                next = &t.GetChild(i).GetGameObject();
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

// Appends one index level: "1/" with 2 gives "1/2/".
std::string RillUtils::FillPrePath(std::string_view pre, int i) {
    return std::string(pre) + std::to_string(i) + "/";
}

// Drops the last two characters, which undoes FillPrePath for a one-digit index: "1/2/" becomes
// "1/". Shorter text gives "".
std::string RillUtils::GetPrePath(std::string_view path) {
    return std::string(path.substr(0, path.size() >= 2 ? path.size() - 2 : 0));
}

} // namespace RillSDK
