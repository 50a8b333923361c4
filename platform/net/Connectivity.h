// Whether the device has a network connection, as the system answers it: on Linux, an interface
// that is up, not loopback, with an address, and a default route. The harness can override the
// answer ("network on|off").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool IsConnected() = 0;
};

// The system's answer, unless overridden. One answer costs a getifaddrs and a read of two small
// files under /proc.
class SystemConnectivity final : public Connectivity {
 public:
  bool IsConnected() override;
  // None: the system answers again.
  void Override(std::optional<bool> answer) { override_ = answer; }
  std::optional<bool> Overridden() const { return override_; }

 private:
  std::optional<bool> override_;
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
