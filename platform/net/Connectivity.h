// Whether the device has a network connection, as the system answers it: on Linux, an interface
// that is up, not loopback, with an address, and a default route. The harness can override the
// answer ("network on|off").
#pragma once

#include <optional>

namespace lf {

class Connectivity {
 public:
  virtual ~Connectivity() = default;
  virtual bool IsConnected() = 0;
};

// The system's answer, unless overridden.
class SystemConnectivity final : public Connectivity {
 public:
  bool IsConnected() override;
  void Override(std::optional<bool> answer) { override_ = answer; }

 private:
  std::optional<bool> override_;
};

}  // namespace lf
