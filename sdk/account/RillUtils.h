#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace RillSDK {

// Key-value access, input rules, the SMS composer, the device id and scene-path lookups of the account
// module. Every write saves the store at once.
class RillUtils {
public:
    static void SaveData(std::string_view key, std::string_view value);
    static std::string GetData(std::string_view key);
    static void DelData(std::string_view key);
    static void SaveList(std::string_view key, const std::vector<std::string>& list);
    static std::vector<std::string> GetList(std::string_view key);
    static void SaveListItem(std::string_view key, std::string_view value, int max);
    static std::optional<std::string> GetListItem(std::string_view key, int index);
    static void DelListItem(std::string_view key, int index);

    // Exactly 11 ASCII digits.
    static bool isPhoneNumber(std::string_view text);
    // 4 to 6 ASCII letters, digits or underscores.
    static bool isSmsCode(std::string_view text);
    // 4 to 20 characters (UTF-16 units), none of them white space.
    static bool isPassword(std::string_view text);
    // 0 for empty text, 1 for 1 to 5 characters, otherwise the number of classes present (lower case,
    // upper case, digits, others), at most 3.
    static int GetPasswordStrength(std::string_view text);

    // Opens "sms:{receiver}?body={body}" (the body form-escaped) through the URL opener.
    static void ComposeSms(std::string_view receiver, std::string_view body);
    // Where URLs go; the default writes them to the log.
    static void SetUrlOpener(std::function<void(std::string_view)> opener);
    static std::string GetDeviceID();

    // Every object of root's hierarchy, inactive ones included, by relative path (root under "").
    static std::map<std::string, Engine::GameObject*> GetChildren(Engine::GameObject* root);
    // "A/B/" from parent down to child; "" when they are the same; none when child is not under parent.
    static std::optional<std::string> GetRelativePath(Engine::GameObject* child, Engine::GameObject* parent);
    // Follows "/"-separated segments from root: ".." for the parent, otherwise the first direct child of
    // that name; empty segments are skipped. Root itself for no path; null when a segment is missing.
    static Engine::GameObject* GetSceneObject(Engine::GameObject* root,
                                              const std::optional<std::string_view>& path);
    static std::string FillPrePath(std::string_view pre, int i);
    static std::string GetPrePath(std::string_view path);
};

} // namespace RillSDK
