#include "game/services/NativeShare.h"

#include <filesystem>

#include "game/services/InternetChecking.h"
#include "game/services/StoreLink.h"
#include "platform/app/Application.h"
#include "platform/content/Field.h"
#include "platform/log/Log.h"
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
  ScreenshotName = lf::Application::ProductName();
  std::string text = StoreLink();
  std::string path = app.PersistentDataPath().string() + "/" + ScreenshotName;
  std::error_code ec;
  if (fs::exists(path, ec)) fs::remove(path, ec);
  app.CaptureScreenshot(ScreenshotName);
  StartRoutine(delayedShare(path, text));
}

lf::Routine NativeShare::delayedShare(std::string screenShotPath, std::string text) {
  std::error_code ec;
  while (!fs::exists(screenShotPath, ec)) co_await lf::Seconds(kWait);
  if (!InternetChecking::WhenOnline("share",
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
  if (lf::GameObject* shown = notice.get()) shown->SetActive(true);
  co_await lf::Seconds(NOTICE_TIME);
  if (lf::GameObject* shown = notice.get()) shown->SetActive(false);
}

void NativeShare::Notice(const std::string& text) {
  // A second share while the notice shows starts its time again.
  noticeSequence_.Stop();
  noticeSequence_ = StartRoutine(ShowNotice(text));
}

void NativeShare::Share(const std::string& shareText, const std::string& imagePath,
                        const std::string&, const std::string& subject) {
  const bool copied = Send(shareText, imagePath, subject);
  if (!lf::PlatformServices::Current().android) {
    Notice(copied ? "LINK COPIED" : "SCREENSHOT SAVED");
  }
}

bool NativeShare::Send(const std::string& shareText, const std::string& imagePath,
                       const std::string& subject) {
  auto& services = lf::PlatformServices::Current();
  lf::AndroidBridge* android = services.android.get();
  if (!android) {
    const bool copied = services.SetClipboardText(shareText);
    if (copied) {
      lf::Log::Info("Shared: the link is on the clipboard, the screenshot is " + imagePath);
    } else {
      lf::Log::Info("Shared: the screenshot is " + imagePath + " and the link " + shareText +
                    " (no clipboard in this run)");
    }
    return copied;
  }
  const std::string intentClass = "android.content.Intent";
  lf::JavaObject intent = android->NewObject(intentClass, {});
  android->Call(intent, "setAction", {android->GetStatic(intentClass, "ACTION_SEND")});
  lf::JavaValue uri =
      android->CallStatic("android.net.Uri", "parse", {std::string("file://") + imagePath});
  android->Call(intent, "putExtra", {android->GetStatic(intentClass, "EXTRA_STREAM"), uri});
  android->Call(intent, "setType", {std::string("image/png")});
  android->Call(intent, "putExtra", {android->GetStatic(intentClass, "EXTRA_TEXT"), shareText});
  lf::JavaObject activity = android->CurrentActivity();
  lf::JavaValue chooser = android->CallStatic(intentClass, "createChooser", {intent, subject});
  android->Call(activity, "startActivity", {chooser});
  return true;
}

}  // namespace linefall
