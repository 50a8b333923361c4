// The drawn house banner's tap: its button's click is bound to "AdBannerButton.Open", so a
// finger, a mouse and the harness's `press` reach the advert provider, which opens the advertised
// page, through the interface's ordinary button path.
#pragma once

#include <functional>

#include "platform/object/Component.h"

namespace lf {

class AdBannerButton final : public Component {
  LF_COMPONENT(AdBannerButton)

 public:
  // What a tap does; empty while no banner is up.
  void Bind(std::function<void()> open) { open_ = std::move(open); }
  void Open() {
    if (open_) open_();
  }

 private:
  std::function<void()> open_;
};

}  // namespace lf
