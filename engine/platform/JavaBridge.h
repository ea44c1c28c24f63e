#pragma once

#include "engine/platform/JavaClassDefinition.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The registry of Java classes that C++ implements, reached through AndroidJavaClass and AndroidJavaObject.
// Classes exist only on the Android platform; elsewhere every lookup fails, as it would without a Java VM.
class JavaBridge {
public:
    // Replaces a class of the same name; objects made before keep their old definition.
    static void RegisterClass(std::string name, JavaClassDefinition definition);
    // Throws JavaException off Android or for a name never registered.
    static std::shared_ptr<const JavaClassDefinition> FindClass(std::string_view name);

    // Local reference frames, counted per thread.
    static void PushLocalFrame(int capacity);
    // Throws JavaException without a matching push.
    static void PopLocalFrame();
    static int LocalFrameDepth();

    // Removes every class and clears the calling thread's frames.
    static void ResetForTests();
};

} // namespace Engine
