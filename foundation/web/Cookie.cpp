/*
 * Keeps named values of any type in state shared by the whole program, with optional hooks per
 * name. Set hands the value to the name's setter, or stores it when there is none, then runs the
 * listeners. Get passes the stored value through the name's getter if it has one.
 */
#include "foundation/web/Cookie.h"

#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace Quernkit {

// Both checks come before either insertion, so a duplicate leaves the maps unchanged. An empty
// getter or setter still takes the name, but Get and Set then use the plain table.
void Cookie::Define(std::string_view name, CookieGetter getter, CookieSetter setter) {
    if (_getters.contains(name)) {
        throw std::logic_error("Duplicated getter of : " + std::string(name));
    }
    if (_setters.contains(name)) {
        throw std::logic_error("Duplicated setter of : " + std::string(name));
    }
    _getters.emplace(std::string(name), std::move(getter));
    _setters.emplace(std::string(name), std::move(setter));
}

void Cookie::Set(std::string_view name, const std::any& value) {
    // With a setter the value is not stored here; keeping it is up to the setter.
    if (auto it = _setters.find(name); it != _setters.end() && it->second) {
        it->second(name, value);
    } else {
        _hashtable.insert_or_assign(std::string(name), value);
    }
    if (auto it = _setListeners.find(name); it != _setListeners.end()) {
        // A listener may change the list it is called from.
        auto listeners = it->second;
        // Going through the copy, a listener added during this round first runs at the next Set.
        for (const auto& listener : listeners) {
            (*listener)();
        }
    }
}

std::any Cookie::Get(std::string_view name) {
    auto stored = _hashtable.find(name);
    std::any value = stored != _hashtable.end() ? stored->second : std::any();
    // The getter is called even when nothing is stored, and then receives an empty std::any.
    if (auto it = _getters.find(name); it != _getters.end() && it->second) {
        return it->second(value);
    }
    return value;
}

// The default is returned without being stored or passed through the getter, so the function runs
// again while the table has no value.
std::any Cookie::Get(std::string_view name, const std::function<std::any()>& ifNullSetDefault) {
    auto stored = _hashtable.find(name);
    if (stored != _hashtable.end() && stored->second.has_value()) {
        return Get(name);
    }
    return ifNullSetDefault ? ifNullSetDefault() : std::any();
}

void Cookie::AddSetListener(std::string_view name, CookieSetListener listener) {
    auto& list = _setListeners[std::string(name)];
    if (std::ranges::find(list, listener) != list.end()) {
        throw std::logic_error("Duplicated set listner");
    }
    list.push_back(std::move(listener));
}

void Cookie::RemoveSetListner(std::string_view name, const CookieSetListener& listener) {
    auto it = _setListeners.find(name);
    // The default-made iterator only supplies the type when the name has no list; the test below
    // checks that case first and never compares it.
    auto found =
        it != _setListeners.end() ? std::ranges::find(it->second, listener) : decltype(it->second.end()){};
    if (it == _setListeners.end() || found == it->second.end()) {
        throw std::logic_error("The set listener is not listed: " + std::string(name));
    }
    it->second.erase(found);
}

// Hooks go as well as values, so names must be defined again after a reset.
void Cookie::ResetForTests() {
    _hashtable.clear();
    _getters.clear();
    _setters.clear();
    _setListeners.clear();
}

} // namespace Quernkit

namespace {

// Initialising this constant is what registers the reset, before any explicit call.
const bool resetRegistered =
    Engine::ResetRegistry::Add("Quernkit::Cookie", [] { Quernkit::Cookie::ResetForTests(); });

} // namespace
