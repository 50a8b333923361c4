// Whether the device has a network connection, as the system answers it: on Linux, an interface
// that is up, not loopback, with an address, and a default route. The harness can override the
// answer ("network on|off").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class Executor;

class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool IsConnected() = 0;
  // Hands the answer to `answer` on the main thread: here at once; a provider whose question is
  // slow asks it on a worker and posts the answer back.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): an override keeps the call for later
  virtual void Ask(std::function<void(bool)> answer) { answer(IsConnected()); }
  // Whether the game stops play behind its no-connection pop-up while this answers no, as a
  // phone's system expects of it; where not, play goes on and the screen is only marked.
  virtual bool BlocksPlayWhileOffline() const { return false; }
};

// The system's answer, unless overridden. One answer costs a getifaddrs and a read of two small
// files under /proc. With `onWorker`, Ask puts the system's question to the executor (the
// engine's unless one is given) and posts the answer to the main thread (questions asked
// meanwhile share it); without, and
// whenever the answer is overridden, Ask answers at once, so a headless run does not depend on
// thread timing.
class SystemConnectivity final : public Connectivity {
 public:
  explicit SystemConnectivity(bool onWorker = false, Executor* executor = nullptr);
  ~SystemConnectivity() override;
  SystemConnectivity(const SystemConnectivity&) = delete;
  SystemConnectivity& operator=(const SystemConnectivity&) = delete;

  bool IsConnected() override;
  void Ask(std::function<void(bool)> answer) override;
  // None: the system answers again.
  void Override(std::optional<bool> answer) { override_ = answer; }
  std::optional<bool> Overridden() const { return override_; }

 private:
  void Deliver(bool systemAnswer);

  bool onWorker_;
  Executor* executor_;
  std::unique_ptr<Executor> ownExecutor_;  // outside an engine
  std::optional<bool> override_;
  std::vector<std::function<void(bool)>> waiting_;  // for the answer on its way
  std::shared_ptr<bool> alive_;                     // the posted answers check it
};

// An interface the system reports up and running and not loopback.
struct NetworkInterface {
  std::string name;
  bool ipv4 = false;        // has an IPv4 address
  bool globalIpv6 = false;  // has an IPv6 address that is not link-local
};

// Whether `ipv4Routes` (the text of /proc/net/route) or `ipv6Routes` (/proc/net/ipv6_route) hold
// a default route that is up and not a rejection, through one of `interfaces` that has an
// address of the route's family.
bool HasDefaultRoute(const std::vector<NetworkInterface>& interfaces, std::string_view ipv4Routes,
                     std::string_view ipv6Routes);

}  // namespace lf
