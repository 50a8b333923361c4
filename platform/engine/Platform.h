// Everything a target brings to the engine: the screen, the sound, what the store is kept on,
// where work runs, where links go, the service providers (HTTP, adverts, cloud services,
// permissions, sharing, connectivity) and what the harness may ask of it. Each target's wiring
// (app/) builds one and hands it to the engine, which installs nothing of its own.
#pragma once

#include <memory>

#include "platform/app/Capabilities.h"
#include "platform/app/LinkOpener.h"
#include "platform/audio/Audio.h"
#include "platform/render/Video.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/store/StoreMedium.h"
#include "platform/task/Executor.h"

namespace lf {

struct Platform {
  // First, so that it goes last: it waits for the work the parts below have started.
  std::unique_ptr<Executor> executor;
  std::unique_ptr<Video> video;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<StoreMedium> storage;
  std::unique_ptr<LinkOpener> links;  // none: links are only recorded
  std::unique_ptr<PlatformServices> services;
  // What the harness may ask of the target (none: nothing beyond playing).
  std::unique_ptr<Capabilities> capabilities;
};

}  // namespace lf
