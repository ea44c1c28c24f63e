/*
 * Simulates the share SDK with two Java classes, one for share content and one for the components
 * that send it. Calls are logged, then act on the C++ object stored in the Java instance. A share
 * call records a request and its owning component and returns the request's id; Finish later uses
 * that id to report the outcome to the component's handlers. Handlers must be set before Finish
 * for a result to arrive.
 */
#include "kits/SocialShareShell.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaInstance.h"
#include "kits/JavaArgs.h"
#include "kits/JavaShellMethod.h"

namespace Kits {

using Engine::JavaValue;
using Args = std::span<const JavaValue>;

namespace {

// The instance state must hold a shared_ptr to exactly T; any other type makes the cast throw
// std::bad_any_cast.
template <class T> T& StateOf(Engine::JavaInstance& self) {
    return *std::any_cast<std::shared_ptr<T>&>(self.state);
}

// Reads an object argument. The class name is checked before the cast, so a null or wrong object
// gives a Java exception naming the expected class.
template <class T> T& StateOf(Args a, std::size_t i, std::string_view className, std::string_view m) {
    const auto& handle = JavaArg<Engine::JavaObjectHandle>(a, i, m);
    if (!handle || handle->className != className)
        throw Engine::JavaException(std::string(m) + " takes a " + std::string(className));
    return StateOf<T>(*handle);
}

} // namespace

SocialShareShell::SocialShareShell() : state(std::make_shared<State>()) {}

void SocialShareShell::Install() {
    // A weak pointer, so the registered methods don't keep the shell's state alive. Each call
    // locks it for its own duration or throws.
    auto live = [weak = std::weak_ptr<State>(state)] {
        auto shared = weak.lock();
        if (!shared)
            throw Engine::JavaException("the share SDK is gone");
        return shared;
    };
    // Instance methods, logged like the static ones.
    auto add = [live](Engine::JavaClassDefinition& definition, std::string name,
                      std::function<JavaValue(State&, Engine::JavaInstance&, Args, std::string_view)> body) {
        definition.methods.emplace(name, [live, name, body](Engine::JavaInstance& self, Args a) {
            auto s = live();
            s->log.Add(name, a);
            return body(*s, self, a, name);
        });
    };

    Engine::JavaClassDefinition content;
    content.constructor = [](Args) { return std::any(std::make_shared<Content>()); };
    // One setter body serves all text fields; the member pointer selects which one it writes.
    auto text = [&](std::string name, std::string Content::*field) {
        add(content, std::move(name),
            [field](State&, Engine::JavaInstance& self, Args a, std::string_view m) {
                StateOf<Content>(self).*field = JavaArg<std::string>(a, 0, m);
                return JavaValue();
            });
    };
    text("setTitle", &Content::title);
    text("setText", &Content::text);
    text("setComment", &Content::comment);
    text("setUrl", &Content::url);
    text("setImagePath", &Content::imagePath);
    text("setParams", &Content::params);
    add(content, "setShareType", [](State&, Engine::JavaInstance& self, Args a, std::string_view m) {
        StateOf<Content>(self).shareType = JavaArg<std::int32_t>(a, 0, m);
        return JavaValue();
    });
    Engine::JavaBridge::RegisterClass(std::string(ContentClass), std::move(content));

    Engine::JavaClassDefinition sdk;
    // Makes a new Java instance around an existing component, so several handles to one component
    // share its state. The class is looked up when a method runs, by which time it has been
    // registered at the end of Install.
    auto handle = [](const std::shared_ptr<Component>& c) {
        return JavaValue(std::make_shared<Engine::JavaInstance>(Engine::JavaInstance{
            std::string(ClassName), Engine::JavaBridge::FindClass(ClassName), std::any(c)}));
    };
    // An unknown name gives an empty JavaValue instead of an exception, so a caller can go on to
    // addComponent.
    AddShellMethod<State>(sdk, state, "findComponent", [handle](State& s, Args a, std::string_view m) {
        const auto found = s.components.find(JavaArg<std::string>(a, 0, m));
        return found == s.components.end() ? JavaValue() : handle(found->second);
    });
    AddShellMethod<State>(sdk, state, "addComponent", [handle](State& s, Args a, std::string_view m) {
        auto c = std::make_shared<Component>();
        c->object = JavaArg<std::string>(a, 0, m);
        // Adding a name again replaces the map entry, while handles made earlier keep the
        // component they were given.
        s.components[c->object] = c;
        return handle(c);
    });
    add(sdk, "init", [](State&, Engine::JavaInstance& self, Args a, std::string_view m) {
        Component& c = StateOf<Component>(self);
        c.appKey = JavaArg<std::string>(a, 0, m);
        c.appSecret = JavaArg<std::string>(a, 1, m);
        // Counts repeated calls, while the key and secret keep the latest values.
        ++c.inits;
        return JavaValue();
    });
    add(sdk, "setPlatformConfig", [](State&, Engine::JavaInstance& self, Args a, std::string_view m) {
        StateOf<Component>(self).config = JavaArg<std::string>(a, 0, m);
        return JavaValue();
    });
    add(sdk, "setResultHandlers", [](State&, Engine::JavaInstance& self, Args a, std::string_view m) {
        StateOf<Component>(self).handlers =
            Engine::AndroidJavaObject(JavaArg<Engine::JavaObjectHandle>(a, 0, m));
        return JavaValue();
    });
    // Both methods record a share in the same way and differ only in the editor flag, fixed here
    // from the name.
    for (const char* name : {"showShareContentEditor", "shareContent"}) {
        add(sdk, name,
            [editor = std::string_view(name) == "showShareContentEditor"](
                State& s, Engine::JavaInstance& self, Args a, std::string_view m) {
                // Braced values are evaluated left to right, so the id is taken first and stays
                // used up even if a later argument throws.
                Share share{s.nextRequest++, JavaArg<std::int32_t>(a, 0, m), editor,
                            StateOf<Content>(a, 1, ContentClass, m)};
                // Shares ownership, so Finish can still reach this component after its name has
                // been given to another.
                s.owners[share.requestId] = std::any_cast<std::shared_ptr<Component>&>(self.state);
                s.shares.push_back(std::move(share));
                // Read from the stored entry, as the local share has been moved from.
                return JavaValue(s.shares.back().requestId);
            });
    }
    Engine::JavaBridge::RegisterClass(std::string(ClassName), std::move(sdk));
}

// Does nothing for an id no share call returned, or when the owner has no handlers.
void SocialShareShell::Finish(std::int32_t requestId, std::int32_t outcome, const std::string& resultJson) {
    const auto owner = state->owners.find(requestId);
    if (owner == state->owners.end() || owner->second->handlers.IsNull())
        return;
    std::int32_t platform = 0;
    for (const Share& share : state->shares) {
        if (share.requestId == requestId)
            platform = share.platform;
    }
    // Works on its own copy, so a handler that sets new handlers during the call doesn't replace
    // the object in use.
    Engine::AndroidJavaObject handlers = owner->second->handlers;
    handlers.Call("onShare", requestId, outcome, platform, resultJson);
}

} // namespace Kits
