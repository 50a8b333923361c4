// Shares a picture of the current screen with a link to the game's store page: the capture is
// written to the data folder, and once the file exists the system's share chooser opens (on a
// desktop: the link goes to the clipboard, a short notice says so, and the log says where the
// picture is). Offline, the share waits for a connection, the notice saying so, and goes once
// the connectivity check finds one (the latest share, should there be several).
#pragma once

#include <string>

#include "platform/object/Behaviour.h"
#include "platform/ui/Text.h"

namespace linefall {

class NativeShare final : public lf::Behaviour {
  LF_COMPONENT(NativeShare)

 public:
  static constexpr float kWait = 0.05f;
  static constexpr float NOTICE_TIME = 2.0f;  // seconds the desktop's share notice shows

  std::string ScreenshotName = "screenshot.png";
  // Editor-set: the notice a desktop share shows, where no share sheet answers the press.
  lf::Ref<lf::GameObject> notice;
  lf::Ref<lf::Text> noticeText;

  // Bound to a share button.
  void ShareScreenshotWithText();
  lf::Routine delayedShare(std::string screenShotPath, std::string text);
  // `url` is accepted and not used.
  void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
             const std::string& subject);
  // The share itself, which needs nothing of a component; off Android, whether the link reached
  // the clipboard.
  static bool Send(const std::string& shareText, const std::string& imagePath,
                   const std::string& subject);

  void Fields(lf::FieldVisitor& v) override;

 private:
  lf::Routine ShowNotice(std::string text);
  void Notice(const std::string& text);
  lf::RoutineHandle noticeSequence_;
};

}  // namespace linefall
