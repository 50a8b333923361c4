/*
 * Captures the screen to a file, waits for that file and hands it with the store link to the
 * platform's sharing. ShareScreenshotWithText starts the capture, delayedShare polls for the
 * picture and passes the sending to InternetChecking, and Share turns the outcome into a notice.
 * Send is static so that a share held back offline can still go out after the component has gone.
 */
#include "game/services/NativeShare.h"

#include <filesystem>

#include "game/services/InternetChecking.h"
#include "game/services/StoreLink.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/sdk/PlatformServices.h"

namespace linefall {

namespace fs = std::filesystem;

void NativeShare::Fields(lf::FieldVisitor& v) {
  v("ScreenshotName", ScreenshotName);
  v("notice", notice);
  v("noticeText", noticeText);
  v.State("noticeShowing", noticeSequence_.Running());
}

void NativeShare::ShareScreenshotWithText() {
  lf::Application& app = lf::Application::Current();
  // Replaces whatever name the field held, including its default, from the first share on.
  ScreenshotName = lf::Application::ProductName();
  std::string text = StoreLink();
  std::string path = app.PersistentDataPath().string() + "/" + ScreenshotName;
  std::error_code ec;
  // An old picture has to go first, or delayedShare would find it at once and send it in place of
  // the new one. The error_code overloads report failure without throwing.
  if (fs::exists(path, ec)) fs::remove(path, ec);
  app.CaptureScreenshot(ScreenshotName);
  StartRoutine(delayedShare(path, text));
}

// The strings are taken by value because the routine outlives the call that starts it. The file is
// looked for every 0.05 seconds, about twenty times a second.
lf::Routine NativeShare::delayedShare(std::string screenShotPath, std::string text) {
  std::error_code ec;
  while (!fs::exists(screenShotPath, ec)) co_await lf::Seconds(kWait);
  if (!InternetChecking::WhenOnline(world(), "share",
                                    [self = lf::Ref<NativeShare>(this), text, screenShotPath] {
                                      // Sent even when the screen that asked has gone since.
                                      if (self) {
                                        self->Share(text, screenShotPath, "", "");
                                      } else {
                                        Send(text, screenShotPath, "");
                                      }
                                    })) {
    Notice("SHARES WHEN ONLINE");
  }
}

lf::Routine NativeShare::ShowNotice(std::string text) {
  if (lf::Text* label = noticeText.get()) label->text = text;
  // The reference is resolved again after the wait, since the notice may be destroyed during those
  // two seconds.
  if (lf::GameObject* shown = notice.get()) shown->SetActive(true);
  co_await lf::Seconds(NOTICE_TIME);
  if (lf::GameObject* shown = notice.get()) shown->SetActive(false);
}

void NativeShare::Notice(const std::string& text) {
  // A second share while the notice shows starts its time again.
  noticeSequence_.Stop();
  // Were the earlier routine left running, a notice at 0 s and another at 1.5 s would both vanish
  // at 2 s; stopped, the second stays until 3.5 s.
  noticeSequence_ = StartRoutine(ShowNotice(text));
}

void NativeShare::Share(const std::string& shareText, const std::string& imagePath,
                        const std::string&, const std::string& subject) {
  const lf::ShareOutcome outcome = Send(shareText, imagePath, subject);
  // An opened share sheet is its own feedback, so only the other outcomes need a notice.
  if (outcome != lf::ShareOutcome::SheetOpened) {
    Notice(outcome == lf::ShareOutcome::TextCopied ? "LINK COPIED" : "SCREENSHOT SAVED");
  }
}

lf::ShareOutcome NativeShare::Send(const std::string& shareText, const std::string& imagePath,
                                   const std::string& subject) {
  lf::Sharing* sharing = lf::PlatformServices::Current().sharing.get();
  const lf::ShareOutcome outcome =
      sharing ? sharing->Share(shareText, imagePath, subject) : lf::ShareOutcome::NotHandedOver;
  if (outcome == lf::ShareOutcome::TextCopied) {
    lf::Log::Info("Shared: the link is on the clipboard, the screenshot is " + imagePath);
  } else if (outcome == lf::ShareOutcome::NotHandedOver) {
    lf::Log::Info("Shared: the screenshot is " + imagePath + " and the link " + shareText +
                  " (no clipboard in this run)");
  }
  return outcome;
}

}  // namespace linefall
