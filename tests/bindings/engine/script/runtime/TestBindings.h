/*
 * Declares the sample types that the script tests bind: a counter with one member for each binding
 * rule, a subclass of it, and the entry point that registers them. Most methods compute a simple,
 * predictable result, so that a wrong conversion of an argument or return value shows up in the
 * script.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/script/LuaValue.h"
#include "foundation/web/ResponseCode.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
// A forward declaration is enough, as Register takes the state by reference.
class LuaState;
}

enum class TestShade { Dark = 0, Mid = 1, Bright = 2 };

// A plain class bound under "Test" for the binding rules, plus a subclass for base-chain lookups.
class TestCounter {
public:
    TestCounter() = default;
    explicit TestCounter(int start) : value(start) {}
    TestCounter(int start, std::string_view label) : label(label), value(start) {}
    virtual ~TestCounter() = default;

    // Returns the new total, not the old one: a counter at 5 returns 8 for Add(3) and stays at 8.
    int Add(int n) { return value += n; }
    double Half(double x) const { return x / 2; }
    int Value() const { return value; }
    void SetValue(int v) { value = v; }
    std::string Describe(int n) const { return label + ":" + std::to_string(n); }
    std::string Describe(std::string_view s) const { return label + ":" + std::string(s); }
    // The out value is written even when the result is false: -3 gives false together with -6. A
    // script can therefore check both results.
    bool TryDouble(int n, int& out) const {
        out = n * 2;
        return n >= 0;
    }
    static std::string Greet(std::string_view who) { return "hello " + std::string(who); }
    static int Count(const Engine::LuaVarArgs& values) { return static_cast<int>(values.size()); }
    void Repeat(int times, const std::function<void(int)>& fn) const {
        // An empty function ends the loop before the first call, so a script may pass nil where
        // the binding turns it into an empty function.
        for (int i = 0; fn && i < times; ++i) {
            fn(i);
        }
    }
    void Fire(int v) { Changed.Invoke(v); }
    // A delegate type outside the registered ones.
    void Ask(const std::function<void(double)>& fn) const { fn(1.0); }
    TestShade Shade() const { return shade; }
    void SetShade(TestShade s) { shade = s; }
    void Fail() const { throw std::runtime_error("counter failed"); }
    // Each missing argument is shown as none, so a text "a" without a number gives "a/none".
    static std::string Tag(std::optional<std::string> text, std::optional<int> n) {
        return (text ? *text : "none") + "/" + (n ? std::to_string(*n) : "none");
    }
    // Calls `fn` with a text, then with none.
    static void
    Report(const std::function<void(RillSDK::ResponseCode, const std::optional<std::string>&)>& fn) {
        fn(RillSDK::ResponseCode::SUCC, "one");
        fn(RillSDK::ResponseCode::FAIL, std::nullopt);
    }

    std::string label = "c";
    std::vector<int> marks;
    std::map<std::string, int> tally;
    // A delegate made in C++; scripts call it with or without the text.
    std::function<void(const std::optional<std::string>&)> sink =
        [this](const std::optional<std::string>& s) { label = s ? *s : "none"; };
    Engine::Event<int> Changed;
    // Static, so a value written by one test stays for later tests in the same process.
    static inline int Created = 0;
    // Holds a counter for SharedCounter to hand out. It owns the object until it is reset, so a
    // lifetime test has to clear it.
    static inline std::shared_ptr<TestCounter> Shared;

private:
    int value = 0;
    TestShade shade = TestShade::Mid;
};

class TestSubCounter : public TestCounter {
public:
    // Goes through the accessor because value is private to the base class.
    int Twice() const { return Value() * 2; }
};

class TestBindings {
public:
    static void Register(Engine::LuaState& state);
};
