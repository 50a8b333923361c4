// What a target can do for the automation harness beyond playing the game: the harness asks
// here, and a target that cannot answers why.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lf {

class Capabilities {
 public:
  virtual ~Capabilities() = default;

  // The network goes on or off as the game sees it.
  virtual bool SwitchNetwork(bool /*online*/, std::string& why) {
    why = "this platform cannot switch the network";
    return false;
  }
  // A push message arrives from `from`; the game hears it from the next frame.
  virtual bool DeliverPushMessage(const std::string& /*from*/, const std::string& /*id*/,
                                  std::string& why) {
    why = "no push message can arrive on this platform";
    return false;
  }
  // Every analytics event logged so far, oldest first; none where the platform keeps no record.
  virtual std::optional<std::vector<std::string>> AnalyticsEvents() { return std::nullopt; }
  // How many of the oldest events that record has let go to bound its memory.
  virtual std::size_t AnalyticsEventsDropped() { return 0; }
};

}  // namespace lf
