/*
 * Assembles the platform the browser build hands to its engine, mixing browser parts (HTTP,
 * storage, links, sharing, connectivity) with the desktop's own adverts, cloud services and
 * permissions. The order of construction matters: the executor comes before the video, audio and
 * cloud parts that take its pointer, and the HTTP client before the cloud services that use it.
 */
#include "app/web/WebPlatform.h"

#include <cstdio>

#include "app/desktop/DesktopAdSdk.h"
#include "app/desktop/DesktopCapabilities.h"
#include "app/desktop/DesktopCloudServices.h"
#include "app/desktop/DesktopPermissions.h"
#include "app/desktop/DesktopServices.h"
#include "app/desktop/DrawnAdPresenter.h"
#include "app/web/FetchHttpClient.h"
#include "app/web/WebServices.h"
#include "app/web/WebStorage.h"

namespace linefall {

lf::Platform MakeWebPlatform(const lf::EngineOptions& options) {
  lf::RegisterDesktopTypes();
  lf::Platform p;
  p.executor = lf::MakeInlineExecutor();
  p.video = std::make_unique<lf::Video>(lf::Video::Options{
      false, options.width, options.height, lf::Application::ProductName(), p.executor.get()});
  p.audio = std::make_unique<lf::Audio>(options.silentAudio, p.executor.get());
  p.storage = OpenBrowserStorage();
  p.links = std::make_unique<NewTabLinkOpener>();
  p.services = std::make_unique<lf::PlatformServices>();
  lf::PlatformServices& s = *p.services;
  s.http = std::make_unique<FetchHttpClient>();
  auto ads = std::make_unique<lf::DesktopAdSdk>();
  // False because a player is there to press close: an interstitial waits for that, while a
  // rewarded advert still ends by itself.
  ads->SetPresenter(std::make_unique<lf::DrawnAdPresenter>(false));
  s.ads = std::move(ads);
  // Analytics lines go to the console; the cloud services keep the latest in memory.
  s.cloud = std::make_unique<lf::DesktopCloudServices>(lf::DesktopCloudOptions{
      .dataDir = options.dataDir,
      .http = s.http.get(),
      .analyticsLine = [](const std::string& line) { std::printf("analytics %s\n", line.c_str()); },
      .executor = p.executor.get()});
  s.permissions = std::make_unique<lf::DesktopPermissions>();
  s.sharing = std::make_unique<BrowserSharing>();
  s.connectivity = std::make_unique<BrowserConnectivity>();
  s.playsOnOfflineNote = lf::kPlaysOnOfflineNote;
  // Made once the services above are in place, since it is given the whole set by reference.
  p.capabilities = std::make_unique<DesktopCapabilities>(s);
  return p;
}

}  // namespace linefall
