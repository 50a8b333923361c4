// The close control of a drawn full-screen advert: its button's click is bound to
// "AdCloseButton.Close", so a finger, a mouse and the harness's `press` all reach the advert
// provider through the interface's ordinary button path.
#pragma once

#include <functional>

#include "platform/object/Component.h"

namespace lf {

class AdCloseButton final : public Component {
  LF_COMPONENT(AdCloseButton)

 public:
  // What closing does (the provider answers whether the advert closed); empty while no advert
  // is up.
  void Bind(std::function<bool()> close) { close_ = std::move(close); }
  void Close();

 private:
  std::function<bool()> close_;
};

}  // namespace lf
