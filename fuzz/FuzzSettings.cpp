// settings.json on any bytes: loaded over the defaults, then every setting is read back.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/app/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  linefall::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The path is made once per process; the file behind it is replaced for each input.
  static const auto file = linefall::fuzz::Scratch() / "settings.json";
  linefall::fuzz::WriteFile(file, data, size);
  // A new object for each input, so no value from an earlier one can hide or cause a result.
  lf::Settings settings;
  settings.Load(file, true);
  for (const char* name : {"remoteConfigUrl", "storeUrl", "applicationIdentifier", "androidApiKey",
                           "iOSApiKey", "otherPlatformApiKey"}) {
    (void)settings.String(name);
  }
  for (const char* name : {"ads.loadSeconds", "ads.interstitialSeconds", "ads.rewardedSeconds",
                           "ads.interstitialFirstWin", "ads.interstitialPacingSeconds"}) {
    (void)settings.Number(name);
  }
  (void)settings.Bool("ads.fill");
  // Emptied after each input, or the messages would pile up over a long run.
  linefall::fuzz::ForgetLog();
  return 0;
}
