/*
 * Each method casts the installed provider to the desktop's concrete class at the moment of the
 * call, so one swapped in later is noticed. An empty or foreign provider turns into a refusal with
 * its reason, a nullopt or a zero, and nothing is called on it.
 */
#include "app/desktop/DesktopCapabilities.h"

#include "app/desktop/DesktopCloudServices.h"
#include "platform/net/Connectivity.h"

namespace linefall {

bool DesktopCapabilities::SwitchNetwork(bool online, std::string& why) {
  auto* system = dynamic_cast<lf::SystemConnectivity*>(services_.connectivity.get());
  if (!system) {
    why = "the connectivity provider is not the system's, so it cannot be switched";
    return false;
  }
  system->Override(online);
  return true;
}

bool DesktopCapabilities::DeliverPushMessage(const std::string& from, const std::string& id,
                                             std::string& why) {
  auto* cloud = dynamic_cast<lf::DesktopCloudServices*>(services_.cloud.get());
  if (!cloud) {
    why = "the cloud services are not the desktop provider, so no message can arrive";
    return false;
  }
  cloud->DeliverMessage(from, id);
  return true;
}

std::optional<std::vector<std::string>> DesktopCapabilities::AnalyticsEvents() {
  auto* cloud = dynamic_cast<lf::DesktopCloudServices*>(services_.cloud.get());
  if (!cloud) return std::nullopt;
  return cloud->Events().Items();
}

std::size_t DesktopCapabilities::AnalyticsEventsDropped() {
  auto* cloud = dynamic_cast<lf::DesktopCloudServices*>(services_.cloud.get());
  // Zero stands both for nothing dropped and for no desktop provider; AnalyticsEvents tells them
  // apart by answering nullopt.
  return cloud ? cloud->Events().Dropped() : 0;
}

}  // namespace linefall
