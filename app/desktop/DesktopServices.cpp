#include "app/desktop/DesktopServices.h"

#include "app/desktop/DesktopAdSdk.h"
#include "app/desktop/DesktopCloudServices.h"
#include "app/desktop/DesktopPermissions.h"
#include "app/desktop/DrawnAdPresenter.h"

namespace lf {

void InstallDesktopServices(PlatformServices& services, const DesktopServiceOptions& options) {
  services.http = std::make_unique<CurlHttpClient>(options.executor);
  auto ads = std::make_unique<DesktopAdSdk>();
  // Drawn headless too, so that screenshots show the adverts.
  ads->SetPresenter(std::make_unique<DrawnAdPresenter>(options.headless));
  services.ads = std::move(ads);
  services.cloud = std::make_unique<DesktopCloudServices>(DesktopCloudOptions{
      .dataDir = options.dataDir, .http = services.http.get(), .executor = options.executor});
  services.permissions = std::make_unique<DesktopPermissions>();
  // Off the main thread in a window; a headless run keeps the answer in step with its frames.
  services.connectivity = std::make_unique<SystemConnectivity>(!options.headless);
  services.playsOnOfflineNote = kPlaysOnOfflineNote;
}

}  // namespace lf
