/*
 * Passes event names straight to the cloud services; where the platform has none, an event is
 * dropped without a log line.
 */
#include "game/services/AnalyticsDetail.h"

#include "platform/object/KeptInstance.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {

void AnalyticsDetail::OnCreate() { lf::ClaimService(*this); }

void AnalyticsDetail::RegiterAnalyticsEvent(const std::string& name) {
  if (auto& cloud = lf::PlatformServices::Current().cloud) cloud->LogEvent(name);
}

}  // namespace linefall
