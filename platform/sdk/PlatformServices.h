// The platform's services that the game's long-lived services stand on: adverts, cloud
// services, runtime permissions, sharing, the connectivity query and HTTP.
// Each is an interface; each target's platform bundle brings its providers, tests replace them
// with doubles.
#pragma once

#include <memory>
#include <string>

#include "platform/net/Connectivity.h"
#include "platform/net/Http.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/Permissions.h"
#include "platform/sdk/Sharing.h"

namespace lf {

struct PlatformServices {
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<AdSdk> ads;
  std::unique_ptr<CloudServices> cloud;
  std::unique_ptr<Permissions> permissions;
  std::unique_ptr<Sharing> sharing;            // none where nothing can be shared
  std::unique_ptr<Connectivity> connectivity;  // none where the platform cannot tell
  // Where being offline does not stop play, the connectivity check logs this line, in the
  // target's own words, each time it runs; empty: it logs nothing.
  std::string playsOnOfflineNote;

  // Puts text on the system clipboard through the sharing provider. False where there is none
  // or it refused the text.
  bool SetClipboardText(const std::string& text);

  // Called once per frame on the main thread: delivers finished requests, then the events of
  // the adverts, the cloud services and the permissions, in that order.
  void Pump();

  // Headless runs take a request's answer in the frame after it was asked for, whatever the
  // network's latency, so that a run repeats frame for frame (a window never waits).
  bool settleNetwork = false;

  static PlatformServices& Current();
  static void SetCurrent(PlatformServices* services);
};

}  // namespace lf
