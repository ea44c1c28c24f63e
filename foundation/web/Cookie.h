#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quernkit {

// Process-wide named values with optional per-name getter, setter and set listeners.
class Cookie {
public:
    using CookieGetter = std::function<std::any(const std::any& stored)>;
    using CookieSetter = std::function<void(std::string_view name, const std::any& value)>;
    // Listeners are compared by identity.
    using CookieSetListener = std::shared_ptr<std::function<void()>>;

    // Throws std::logic_error "Duplicated getter of : " / "Duplicated setter of : " + name.
    static void Define(std::string_view name, CookieGetter getter, CookieSetter setter);
    // The setter (default: store), then every set listener of the name in order.
    static void Set(std::string_view name, const std::any& value);
    // The getter (default: as stored) applied to the stored value; an empty value when absent.
    static std::any Get(std::string_view name);
    // Get when a value is stored, else the fallback's result (not stored).
    static std::any Get(std::string_view name, const std::function<std::any()>& ifNullSetDefault);
    // Throws std::logic_error "Duplicated set listner" for a listener already listed.
    static void AddSetListener(std::string_view name, CookieSetListener listener);
    // Throws std::logic_error for a listener that is not listed.
    static void RemoveSetListner(std::string_view name, const CookieSetListener& listener);

    static void ResetForTests();

private:
    static inline std::map<std::string, std::any, std::less<>> _hashtable;
    static inline std::map<std::string, CookieGetter, std::less<>> _getters;
    static inline std::map<std::string, CookieSetter, std::less<>> _setters;
    static inline std::map<std::string, std::vector<CookieSetListener>, std::less<>> _setListeners;
};

} // namespace Quernkit
