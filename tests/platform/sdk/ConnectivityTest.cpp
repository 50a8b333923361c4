/*
 * Checks how the connection state is worked out and how it reaches the code that asked. The first
 * test hands HasDefaultRoute a list of interfaces and route tables as text, so it needs no
 * network. The others ask the real machine through SystemConnectivity, so they read its own answer
 * first and compare with that instead of a fixed true or false. The worker tests install a queue
 * as the main thread's and pump it by hand, which lets them decide when a posted answer can
 * arrive.
 */
#include "platform/net/Connectivity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/task/MainThread.h"

namespace lf {
namespace {

// As this machine's kernel writes them.
constexpr const char* kIpv4Heading =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, which makes it a default route; the flags, 0003, include the
// lowest bit, the one for "up".
constexpr const char* kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Up as well, but its destination and mask are not zero, so it reaches one subnet and must not
// count as a default.
constexpr const char* kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Differs from kIpv4Default in the flags alone: 0002 lacks the up bit.
constexpr const char* kIpv4DefaultDown =
    "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
constexpr const char* kIpv6Subnet =
    "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
// The kernel's "unreachable" default on the loopback interface.
constexpr const char* kIpv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// Names eth0 and has the up bit in its flags, unlike the loopback entry, so neither the
// interface's name nor that bit is enough to rule it out.
constexpr const char* kIpv6RejectOnEth0 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200201     eth0\n";

TEST(ConnectivityTest, ADefaultRouteCountsOnlyThroughAnInterfaceThatCanCarryIt) {
  // The two flags stand for an IPv4 address and a global IPv6 address; a default route counts when
  // its interface has the flag of the same family.
  const NetworkInterface dualStack{"eth0", true, true};
  const NetworkInterface ipv4Only{"eth0", true, false};
  const NetworkInterface linkLocalOnly{"eth0", false, false};
  const NetworkInterface other{"wlan0", true, true};
  const std::string v4 = std::string(kIpv4Heading) + kIpv4Subnet + kIpv4Default;
  const std::string v6 = std::string(kIpv6Subnet) + kIpv6Default;
  struct Case {
    const char* name;
    std::vector<NetworkInterface> up;
    std::string ipv4, ipv6;
    bool connected;
  };
  for (const Case& c : std::vector<Case>{
           {"both families", {dualStack}, v4, v6, true},
           {"IPv4 only", {ipv4Only}, v4, kIpv6Unreachable, true},
           {"IPv6 only", {dualStack}, kIpv4Heading, v6, true},
           {"default through an interface that is down", {other}, v4, v6, false},
           {"no interface up", {}, v4, v6, false},
           {"IPv6 default without a global IPv6 address", {ipv4Only}, kIpv4Heading, v6, false},
           {"IPv4 default without an IPv4 address", {linkLocalOnly}, v4, kIpv6Unreachable, false},
           {"only subnet routes",
            {dualStack},
            std::string(kIpv4Heading) + kIpv4Subnet,
            kIpv6Subnet,
            false},
           {"a default route not up",
            {dualStack},
            std::string(kIpv4Heading) + kIpv4DefaultDown,
            kIpv6Unreachable,
            false},
           {"a rejecting default", {dualStack}, kIpv4Heading, kIpv6RejectOnEth0, false},
           {"nothing readable", {dualStack}, "", "", false},
       }) {
    EXPECT_EQ(HasDefaultRoute(c.up, c.ipv4, c.ipv6), c.connected) << c.name;
  }
}

TEST(ConnectivityTest, TheSystemAnswersUnlessOverridden) {
  SystemConnectivity connectivity;
  const bool system = connectivity.IsConnected();

  // Overriding with the opposite of the system's answer makes the check meaningful whether the
  // machine is online or not.
  connectivity.Override(!system);
  EXPECT_EQ(connectivity.IsConnected(), !system);
  connectivity.Override(system);
  EXPECT_EQ(connectivity.IsConnected(), system);
  connectivity.Override(std::nullopt);
  EXPECT_EQ(connectivity.IsConnected(), system);
}

// Answers from the worker arrive only through the main thread's queue.
class WorkerConnectivityTest : public ::testing::Test {
 protected:
  // The queue member is built before this body runs and destroyed after the destructor's body, so
  // it exists for as long as it is registered.
  WorkerConnectivityTest() { MainThread::SetCurrent(queue); }
  ~WorkerConnectivityTest() override { MainThread::SetCurrent(nullptr); }

  // Pumps the queue until `done` holds, for at most two seconds.
  template <class F>
  bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
      queue->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so an answer delivered by the last pump counts even if the deadline passed
    // meanwhile.
    return done();
  }

  MainThread::Handle queue = std::make_shared<MainThreadQueue>();
};

TEST_F(WorkerConnectivityTest, TheSystemsAnswerComesBackOnTheMainThreadSharedByWhoeverAsked) {
  SystemConnectivity connectivity(true);
  // A provider built without the flag answers directly, which gives the value to expect from the
  // worker.
  const bool system = SystemConnectivity().IsConnected();
  std::optional<bool> first, second;
  connectivity.Ask([&](bool a) { first = a; });
  connectivity.Ask([&](bool a) { second = a; });
  EXPECT_FALSE(first) << "answered before the queue ran";
  ASSERT_TRUE(PumpUntil([&] { return first && second; }));
  EXPECT_EQ(*first, system);
  EXPECT_EQ(*second, system);

  std::optional<bool> again;  // the worker answers more than once
  connectivity.Ask([&](bool a) { again = a; });
  ASSERT_TRUE(PumpUntil([&] { return again.has_value(); }));
  EXPECT_EQ(*again, system);
}

TEST_F(WorkerConnectivityTest, AnOverrideAnswersAtOnceAndWinsOverAnAnswerOnItsWay) {
  SystemConnectivity connectivity(true);
  const bool system = SystemConnectivity().IsConnected();
  std::optional<bool> now;
  connectivity.Override(!system);
  connectivity.Ask([&](bool a) { now = a; });
  // An empty optional equals neither true nor false, so this also proves that the callback ran
  // inside Ask, with no pump.
  EXPECT_EQ(now, !system);

  connectivity.Override(std::nullopt);
  std::optional<bool> later;
  connectivity.Ask([&](bool a) { later = a; });
  // Set after the question went out but before the queue is pumped, so the callback must get the
  // override and not what the worker found.
  connectivity.Override(!system);
  ASSERT_TRUE(PumpUntil([&] { return later.has_value(); }));
  EXPECT_EQ(*later, !system);
}

TEST_F(WorkerConnectivityTest, AnAnswerArrivingAfterTheProviderWentIsDropped) {
  // Declared outside the block because the callback refers to it and must not outlive it.
  bool called = false;
  {
    SystemConnectivity connectivity(true);
    connectivity.Ask([&](bool) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the answer is likely posted
  }
  // The provider is gone by now, so running what the worker posted must not reach the callback.
  queue->Pump();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace lf
