/*
 * Tests network state, MAC address and server delay against things the test controls: interface
 * folders written to disk and TCP ports on loopback. The interface tests rewrite those folders
 * between calls and expect the next call to see the change. The delay tests request a measurement,
 * run player frames so that the checker can work, and then read SignalDelay, which holds 100 until
 * a result arrives. The checker, its port and the interface folder are process-wide, so teardown
 * resets them.
 */
#include "ScriptRootFixture.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/Application.h"
#include "scripthost/HardwareInformation.h"
#include "scripthost/PingChecker.h"
#include "scripthost/Util.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using LuaEngine::Util;

namespace {

// A fake interface list in a temporary folder.
class NetworkTest : public ScriptRootFixture {
protected:
    void SetUp() override {
        ScriptRootFixture::SetUp();
        net = root / "net";
        std::filesystem::create_directories(net);
        Engine::Application::networkClassFolder = net.string();
    }
    // Destroys the checker's whole game object before the base teardown, so that the next test
    // begins without a stored delay or address. Tests that didn't ask for a delay have no checker
    // to destroy.
    void TearDown() override {
        if (PingChecker* p = HardwareInformation::_pingChecker.Get()) {
            Engine::Object::DestroyImmediate(&p->GetGameObject());
        }
        PingChecker::Port = 443;
        Engine::Application::networkClassFolder = "/sys/class/net";
        ScriptRootFixture::TearDown();
    }
    // Writes one interface in the layout of Linux /sys/class/net. A second call with the same name
    // overwrites the files, which is how a test changes a link's state. A wireless interface is
    // marked by a subfolder, which a later call doesn't remove.
    void Interface(const std::string& name, int index, int type, const std::string& flags,
                   const std::string& state, const std::string& address, bool wireless = false) {
        std::filesystem::path dir = net / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "ifindex") << index << "\n";
        std::ofstream(dir / "type") << type << "\n";
        std::ofstream(dir / "flags") << flags << "\n";
        std::ofstream(dir / "operstate") << state << "\n";
        std::ofstream(dir / "address") << address << "\n";
        if (wireless) {
            std::filesystem::create_directories(dir / "wireless");
        }
    }
    std::filesystem::path net;
};

TEST_F(NetworkTest, ReachabilityFromTheInterfaces) {
    StartScripts();
    Interface("lo", 1, 772, "0x9", "unknown", "00:00:00:00:00:00");
    Interface("eth0", 2, 1, "0x1002", "down", "02:42:ac:11:00:02");
    EXPECT_EQ(Text("LuaEngine.Util.GetNetWorkEnvironment()"), "No_Network")
        << "loopback and a link that is down";
    EXPECT_EQ(Text("LuaEngine.Util.NetAvailable"), "false");
    EXPECT_EQ(Text("Engine.HardwareInformation.GetNetWork(0)"), "0");

    // An "unknown" operating state doesn't rule this interface out: it is enough for the mobile
    // result.
    Interface("rmnet0", 3, 519, "0x1091", "unknown", "");
    EXPECT_EQ(Text("LuaEngine.Util.GetNetWorkEnvironment()"), "Mobile_Network");
    EXPECT_EQ(Text("LuaEngine.Util.IsWifi"), "false");
    EXPECT_EQ(Text("Engine.HardwareInformation.GetNetWork(0)"), "1");

    // The same eth0 now has its lowest flag bit set and the state "up". A wired link is reported
    // as Wifi too, and it wins over rmnet0, which is still present.
    Interface("eth0", 2, 1, "0x1003", "up", "02:42:ac:11:00:02");
    EXPECT_EQ(Text("LuaEngine.Util.GetNetWorkEnvironment()"), "Wifi") << "the local-area network wins";
    EXPECT_EQ(Text("LuaEngine.Util.NetAvailable"), "true");
    EXPECT_EQ(Text("LuaEngine.Util.IsWifi"), "true");
    EXPECT_EQ(Text("Engine.HardwareInformation.GetNetWork(0)"), "2");
}

TEST_F(NetworkTest, MacAddressOfTheBestRankedInterface) {
    // The folder exists but is empty, which gives an empty text; a folder that can't be read gives
    // the error text checked at the end.
    EXPECT_EQ(Util::GetMacAddress(), "") << "no ranked interface";
    Interface("lo", 1, 772, "0x9", "unknown", "00:00:00:00:00:00");
    Interface("eth0", 2, 1, "0x1003", "up", "02:42:ac:11:00:02");
    // The colons are removed and the letters turned to upper case: 02:42:ac:11:00:02 becomes
    // 0242AC110002.
    EXPECT_EQ(Util::GetMacAddress(), "0242AC110002");
    Interface("wlan0", 4, 1, "0x1003", "down", "", true);
    EXPECT_EQ(Util::GetMacAddress(), "0242AC110002") << "a better rank without an address keeps the result";
    // A wireless interface with an address outranks eth0, although wlan0 without one did not
    // displace it.
    Interface("wlan1", 3, 1, "0x1003", "up", "a4:5e:60:01:02:03", true);
    EXPECT_EQ(Util::GetMacAddress(), "A45E60010203");

    Engine::Application::networkClassFolder = (root / "missing").string();
    EXPECT_EQ(Util::GetMacAddress(), "can't_get_mac_adress");
}

// A listening loopback port.
class Listener {
public:
    // Binding to port 0, left by the zeroed address, makes the system choose a free port, and
    // getsockname reads back which one. Nothing calls accept: the kernel completes connections for
    // a listening socket by itself, which is enough for a connect to succeed.
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 4);
        socklen_t size = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
    // The destructor closes the descriptor, so a copy would close it twice.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int fd;
    int port;
};

// Counts 30 frames as one second and cuts off the fraction, so 0.5 runs 15 frames and 1.5 runs 45.
void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
        Engine::PlayerLoop::RunFrame();
    }
}

TEST_F(NetworkTest, ServerDelayOnLoopback) {
    Listener listener;
    PingChecker::Port = listener.port;
    StartScripts();
    EXPECT_EQ(Text("Engine.HardwareInformation.GetServerDelay('127.0.0.1')"), "100")
        << "nothing measured yet";
    PingChecker* checker = HardwareInformation::_pingChecker.Get();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetGameObject().Name(), "HardwareChecker");
    EXPECT_EQ(checker->ServerIP, "127.0.0.1");
    // Polls in steps of 15 frames, at most 3000 frames in all, and stops as soon as the starting
    // value of 100 is replaced. The limit keeps a missing answer from hanging the test.
    for (int i = 0; i < 200 && checker->SignalDelay == 100; ++i) {
        RunSeconds(0.5);
    }
    EXPECT_GE(checker->SignalDelay, 0);
    EXPECT_LT(checker->SignalDelay, 100);

    // Text that isn't an address, or is empty, leaves the previous server in place, while an IPv6
    // address is accepted.
    HardwareInformation::GetServerDelay("not an address");
    EXPECT_EQ(checker->ServerIP, "127.0.0.1") << "kept";
    HardwareInformation::GetServerDelay("");
    EXPECT_EQ(checker->ServerIP, "127.0.0.1");
    HardwareInformation::GetServerDelay("::1");
    EXPECT_EQ(checker->ServerIP, "::1");
    EXPECT_EQ(HardwareInformation::_pingChecker.Get(), checker) << "one component for the process";
}

TEST_F(NetworkTest, UnansweredPingStoresMinusOneAfterTwoWaits) {
    int closedPort = 0;
    {
        // The inner scope closes the listener, which leaves a port number that was just valid but
        // has nothing listening on it.
        Listener gone;
        closedPort = gone.port;
    }
    PingChecker::Port = closedPort;
    HardwareInformation::GetServerDelay("127.0.0.1");
    PingChecker* checker = HardwareInformation::_pingChecker.Get();
    ASSERT_NE(checker, nullptr);
    // After 45 frames the starting value must still stand; the 30 frames that follow, 75 in total,
    // take the checker past its second wait and store -1.
    RunSeconds(1.5);
    EXPECT_EQ(checker->SignalDelay, 100) << "still waiting";
    RunSeconds(1);
    EXPECT_EQ(checker->SignalDelay, -1);
}

} // namespace
