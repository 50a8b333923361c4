/*
 * Builds the platform bundle in dependency order: the executor comes first because video, audio
 * and the services take its raw pointer, and the services exist before the capabilities that refer
 * to them.
 */
#include "app/desktop/DesktopPlatform.h"

#include "app/desktop/DesktopCapabilities.h"
#include "app/desktop/DesktopServices.h"
#include "app/desktop/DesktopSharing.h"
#include "app/desktop/DrawnAdPresenter.h"
#include "app/desktop/SystemLinkOpener.h"

namespace linefall {

lf::Platform MakeDesktopPlatform(const lf::EngineOptions& options) {
  // The advert buttons name their handlers as text, such as "AdCloseButton.Close", which this
  // registers.
  lf::RegisterDesktopTypes();
  lf::Platform p;
  p.executor = lf::MakeThreadExecutor();
  p.video = std::make_unique<lf::Video>(
      lf::Video::Options{options.headless, options.width, options.height,
                         lf::Application::ProductName(), p.executor.get()});
  p.audio = std::make_unique<lf::Audio>(options.silentAudio || options.headless, p.executor.get());
  p.storage = lf::OpenSqliteFile(options.dataDir / "store.db", !options.unsyncedStore);
  // Otherwise links is left as Platform initialises it.
  if (options.launchLinks && !options.headless) p.links = std::make_unique<SystemLinkOpener>();
  p.services = std::make_unique<lf::PlatformServices>();
  lf::InstallDesktopServices(*p.services, {options.dataDir, options.headless, p.executor.get()});
  p.services->sharing = std::make_unique<DesktopSharing>();
  // Refers to the heap object, so returning p leaves the reference valid.
  p.capabilities = std::make_unique<DesktopCapabilities>(*p.services);
  return p;
}

}  // namespace linefall
