// Sharing on the desktop: the system clipboard.
#pragma once

#include "platform/sdk/Sharing.h"

namespace linefall {

class DesktopSharing final : public lf::Sharing {
 public:
  // False without a video subsystem, or with one drawing off screen (a headless run): there is
  // no system clipboard there.
  bool SetClipboardText(const std::string& text) override;
};

}  // namespace linefall
