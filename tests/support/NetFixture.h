#pragma once

#include "AppFixture.h"
#include "LoopbackServer.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>
#include <string>

// A configured application (over AppFixture or a fixture built on it) on a fixed 0.25 s step (exact in
// binary, so time sums are exact) and a loopback server shared by the suite. One frame has run, so the first
// time step is already the fixed one.
template <class Base> class NetOver : public Base {
protected:
    static constexpr double Step = 0.25;

    static void SetUpTestSuite() { server = std::make_unique<LoopbackServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        Base::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(Step));
        Engine::PlayerLoop::RunFrame();
    }

    static std::string Url(std::string_view path) { return server->Url(path); }

    // Lets every running transfer finish before each frame, so a reply always arrives in the frame after
    // its request was sent. Not for stalled servers.
    static void RunSettled(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Engine::WebRequest::WaitForTransfers(10000);
            Engine::PlayerLoop::RunFrame();
        }
    }
    // One plain GET, settled; the reply text.
    static std::string Fetch(std::string_view path) {
        auto request = Engine::WebRequest::Get(Url(path));
        request->Send();
        RunSettled([&] { return request->IsDone(); });
        return request->Text();
    }
    static int Hits(std::string_view name) { return std::stoi(Fetch("/hits/" + std::string(name))); }

    static inline std::unique_ptr<LoopbackServer> server;
};

using NetFixture = NetOver<AppFixture>;
