#include "app/desktop/AdCloseButton.h"

namespace lf {

void AdCloseButton::Close() {
  // A copy is called: a close that succeeds hides the advert, which unbinds this button.
  if (!close_) return;
  auto close = close_;
  close();
}

}  // namespace lf
