// Shares a picture of the current screen with a link to the game's store page: the capture is
// written to the data folder, and once the file exists the system's share chooser opens (on a
// desktop: the link goes to the clipboard and the log says where the picture is).
#pragma once

#include <string>

#include "platform/object/Behaviour.h"

namespace linefall {

class NativeShare final : public lf::Behaviour {
  LF_COMPONENT(NativeShare)

 public:
  static constexpr float kWait = 0.05f;

  std::string ScreenshotName = "screenshot.png";

  // Bound to a share button.
  void ShareScreenshotWithText();
  lf::Routine delayedShare(std::string screenShotPath, std::string text);
  // `url` is accepted and not used.
  void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
             const std::string& subject);

  void Fields(lf::FieldVisitor& v) override;
};

}  // namespace linefall
