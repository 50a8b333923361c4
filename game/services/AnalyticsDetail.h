// The one place through which the game logs analytics events.
#pragma once

#include <string>

#include "platform/object/Behaviour.h"

namespace linefall {

class AnalyticsDetail final : public lf::Behaviour {
  LF_COMPONENT(AnalyticsDetail)

 public:
  // Hands the event, without parameters, to the SDK at once.
  void RegiterAnalyticsEvent(const std::string& name);

 private:
  void OnCreate() override;
};

}  // namespace linefall
