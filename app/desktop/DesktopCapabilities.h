// What the desktop lets the harness do: switch the system connectivity's answer, deliver push
// messages and read the analytics events of the desktop cloud services. Each works while the
// desktop's own provider is installed (a test may replace it with a double).
#pragma once

#include "platform/app/Capabilities.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {

class DesktopCapabilities final : public lf::Capabilities {
 public:
  explicit DesktopCapabilities(lf::PlatformServices& services) : services_(services) {}

  bool SwitchNetwork(bool online, std::string& why) override;
  bool DeliverPushMessage(const std::string& from, const std::string& id,
                          std::string& why) override;
  std::optional<std::vector<std::string>> AnalyticsEvents() override;
  std::size_t AnalyticsEventsDropped() override;

 private:
  lf::PlatformServices& services_;
};

}  // namespace linefall
