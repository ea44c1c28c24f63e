/*
 * Checks the C++ side of the Java bridge against fake Java classes whose constructors, methods and
 * fields are lambdas and values held in C++. AndroidJavaClass reaches the statics and
 * AndroidJavaObject holds a handle to an instance, while JavaValue carries arguments and results
 * between them. The fixture configures the Android platform and registers the fakes before each
 * test, since the desktop player refuses the same classes. Failures are expected as JavaException,
 * with messages that name the class and member involved.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace Engine {
namespace {

using ::testing::HasSubstr;

constexpr const char* helperClass = "com.saltmarch.Helper";
constexpr const char* counterClass = "com.saltmarch.Counter";

// A helper class with statics and a counter class whose objects hold an int.
void RegisterFakes() {
    JavaBridge::RegisterClass(
        helperClass,
        {.staticMethods = {{"echo", [](std::span<const JavaValue> args) { return args[0]; }},
                           {"argCount",
                            [](std::span<const JavaValue> args) {
                                return JavaValue(static_cast<std::int32_t>(args.size()));
                            }},
                           {"newCounter",
                            [](std::span<const JavaValue> args) {
                                // The wrapper made here is a temporary that ends with this
                                // statement. The handle inside the returned value keeps the new
                                // counter reachable for the caller.
                                return JavaValue(AndroidJavaObject(counterClass, args[0]).Handle());
                            }},
                           {"nothing", [](std::span<const JavaValue>) { return JavaValue(); }}},
         .staticFields = {{"SDK_INT", std::int32_t{33}}, {"MODEL", std::string("Simulated")}}});
    // The constructor's result becomes the instance's state, here an int taken from the first
    // argument. Methods must cast that state to exactly std::int32_t, because any_cast throws on
    // another type.
    JavaBridge::RegisterClass(
        counterClass,
        {.constructor =
             [](std::span<const JavaValue> args) { return std::any(std::get<std::int32_t>(args[0])); },
         .methods = {{"increment",
                      [](JavaInstance& self, std::span<const JavaValue>) {
                          // Casting to a reference changes the stored int itself. A cast by value,
                          // as in get, would increment a copy and the count would never move.
                          return JavaValue(++std::any_cast<std::int32_t&>(self.state));
                      }},
                     {"get", [](JavaInstance& self, std::span<const JavaValue>) {
                          return JavaValue(std::any_cast<std::int32_t>(self.state));
                      }}}});
}

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "javabridge-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Configure(RuntimePlatform::Android);
        RegisterFakes();
    }
    void TearDown() override {
        Engine::ResetRegistry::ResetAll();
        std::filesystem::remove_all(root);
    }

    // Kept apart from SetUp so that a test can switch platform after the fakes have been
    // registered.
    void Configure(RuntimePlatform platform) {
        Application::Configure({.packagePath = root / "game.apk", .dataHome = root, .platform = platform});
    }

    std::filesystem::path root;
};

TEST_F(JavaBridgeTest, ValuesRoundTripThroughStaticCalls) {
    AndroidJavaClass helper(helperClass);
    // One value for each kind the bridge carries: null, boolean, int, long, float, double, string
    // and bytes. 1 << 40 does not fit in 32 bits, so a long narrowed to an int would show.
    const JavaValue values[] = {JavaValue(), true, std::int32_t{-7},    std::int64_t{1} << 40,
                                0.1f,        0.1,  std::string("text"), std::vector<std::uint8_t>{0, 255, 7}};
    for (const JavaValue& value : values) {
        SCOPED_TRACE(JavaTypeName(value));
        // Asking for JavaValue takes the result as it is, so the comparison covers the type held
        // as well as the value.
        EXPECT_EQ(helper.CallStatic<JavaValue>("echo", value), value);
    }

    // C++ arguments become the Java type of their size and kind.
    EXPECT_EQ(helper.CallStatic<bool>("echo", false), false);
    // A short has no kind of its own in the list above and crosses as a 32-bit int, with its sign
    // kept.
    EXPECT_EQ(helper.CallStatic<std::int32_t>("echo", static_cast<short>(-3)), -3);
    EXPECT_EQ(helper.CallStatic<std::int64_t>("echo", 5LL), 5);
    EXPECT_EQ(helper.CallStatic<float>("echo", 1.5f), 1.5f);
    EXPECT_EQ(helper.CallStatic<double>("echo", 2.5), 2.5);
    // A literal is a const char pointer, which C++ converts to bool more readily than to a string
    // class. Reading it back as a string shows that it crossed as text.
    EXPECT_EQ(helper.CallStatic<std::string>("echo", "literal"), "literal");
    EXPECT_EQ(helper.CallStatic<std::string>("echo", std::string_view("view")), "view");
    const std::uint8_t bytes[] = {1, 2};
    EXPECT_EQ(helper.CallStatic<std::vector<std::uint8_t>>("echo", std::span<const std::uint8_t>(bytes)),
              (std::vector<std::uint8_t>{1, 2}));
    // A null result is a valid object result: it gives a wrapper that reports IsNull and does not
    // throw.
    EXPECT_TRUE(helper.CallStatic<AndroidJavaObject>("echo", nullptr).IsNull());
    EXPECT_EQ(helper.CallStatic<std::int32_t>("argCount", 1, "two", 3.0), 3);
    helper.CallStatic("nothing");

    EXPECT_EQ(helper.GetStatic<std::int32_t>("SDK_INT"), 33);
    EXPECT_EQ(helper.GetStatic<std::string>("MODEL"), "Simulated");
}

TEST_F(JavaBridgeTest, ObjectsShareStateAndDisposeReleasesOneHandle) {
    AndroidJavaObject counter(counterClass, 5);
    EXPECT_EQ(counter.ClassName(), counterClass);
    EXPECT_EQ(counter.Call<std::int32_t>("increment"), 6);

    // Copying the wrapper does not copy the Java instance. Both count on the same state, so 5
    // becomes 6 through one and 7 through the other.
    AndroidJavaObject copy = counter;
    EXPECT_EQ(copy.Call<std::int32_t>("increment"), 7);
    copy.Dispose();
    // Dispose ends only this wrapper's access. The instance lives on through counter, which still
    // reads 7.
    EXPECT_THROW(copy.Call<std::int32_t>("get"), JavaException);
    EXPECT_EQ(counter.Call<std::int32_t>("get"), 7);

    // Objects cross the bridge as handles to the same instance, both ways.
    AndroidJavaClass helper(helperClass);
    EXPECT_EQ(helper.CallStatic<AndroidJavaObject>("echo", counter).Handle(), counter.Handle());
    AndroidJavaObject made = helper.CallStatic<AndroidJavaObject>("newCounter", 10);
    EXPECT_EQ(made.Call<std::int32_t>("increment"), 11);
}

TEST_F(JavaBridgeTest, FailuresThrowWithAClearMessage) {
    AndroidJavaClass helper(helperClass);
    AndroidJavaObject counter(counterClass, 1);
    // Each entry is a call that must throw, with the text its message must contain. std::function
    // gives lambdas with and without captures one common type.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"unknown class", [] { AndroidJavaClass{"com.saltmarch.Missing"}; },
         "java class not found: com.saltmarch.Missing"},
        {"unknown class object", [] { AndroidJavaObject{"com.saltmarch.Missing"}; },
         "java class not found: com.saltmarch.Missing"},
        {"no constructor", [] { AndroidJavaObject{helperClass}; },
         "java class has no constructor: com.saltmarch.Helper"},
        {"unknown static", [&] { helper.CallStatic("missing"); },
         "java static method not found: com.saltmarch.Helper.missing"},
        {"unknown field", [&] { helper.GetStatic<std::int32_t>("MISSING"); },
         "java static field not found: com.saltmarch.Helper.MISSING"},
        {"unknown method", [&] { counter.Call("missing"); },
         "java method not found: com.saltmarch.Counter.missing"},
        {"wrong result", [&] { helper.CallStatic<std::string>("echo", 1); },
         "java com.saltmarch.Helper.echo returned int, expected String"},
        {"wrong field type", [&] { helper.GetStatic<std::int64_t>("SDK_INT"); },
         "java com.saltmarch.Helper.SDK_INT returned int, expected long"},
        {"object expected", [&] { helper.CallStatic<AndroidJavaObject>("echo", 1.0); },
         "returned double, expected Object"},
        {"null object", [] { AndroidJavaObject().Call("get"); },
         "java method called on a null or disposed object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only JavaException is caught, so another exception type escapes and fails the test. A
        // call that returns normally reaches ADD_FAILURE.
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            // A substring match lets an entry give only the telling part of a message, as the
            // object expected case does.
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
    // Disposing a class wrapper blocks both its static calls and its static fields. This comes
    // after the loop because the cases above use the same helper.
    helper.Dispose();
    EXPECT_TRUE(helper.IsDisposed());
    EXPECT_THROW(helper.CallStatic("nothing"), JavaException);
    EXPECT_THROW(helper.GetStatic<std::int32_t>("SDK_INT"), JavaException);
}

TEST_F(JavaBridgeTest, NoClassIsAvailableOnTheDesktopPlayer) {
    // The fakes registered in SetUp are not removed here. The refusal therefore comes from the
    // platform, and its message differs from the one for an unknown class.
    Configure(RuntimePlatform::LinuxPlayer);
    for (const auto& open : std::initializer_list<std::function<void()>>{
             [] { AndroidJavaClass{helperClass}; }, [] { AndroidJavaObject(counterClass, 1); }}) {
        try {
            open();
            ADD_FAILURE() << "no exception";
        } catch (const JavaException& error) {
            // The text stops after the package prefix so that it fits both the helper and the
            // counter.
            EXPECT_THAT(error.what(), HasSubstr("java class not available on this platform: com.saltmarch."));
        }
    }
}

TEST_F(JavaBridgeTest, LocalFramesAreCountedPerThread) {
    // The argument is a capacity and not a number of frames: 0 and 16 each add one frame, giving
    // depth 2. Zero is accepted, while a negative capacity throws.
    JavaBridge::PushLocalFrame(0);
    JavaBridge::PushLocalFrame(16);
    EXPECT_EQ(JavaBridge::LocalFrameDepth(), 2);
    // Starting at -1 keeps a thread that never wrote its result from passing as depth 0. The join
    // must come before the value is read.
    int otherDepth = -1;
    std::thread([&] { otherDepth = JavaBridge::LocalFrameDepth(); }).join();
    EXPECT_EQ(otherDepth, 0);
    JavaBridge::PopLocalFrame();
    JavaBridge::PopLocalFrame();
    EXPECT_EQ(JavaBridge::LocalFrameDepth(), 0);
    // Every push has been matched by now, so one more pop has no frame to remove and throws.
    EXPECT_THROW(JavaBridge::PopLocalFrame(), JavaException);
    EXPECT_THROW(JavaBridge::PushLocalFrame(-1), JavaException);
}

} // namespace
} // namespace Engine
