// The browser target's platform: the page's canvas, SDL audio through Web Audio, the store in
// IndexedDB, every piece of work on the main loop (the build has no threads), fetch for HTTP and
// the browser's own services; the adverts are the house adverts, drawn as on the desktop.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace linefall {

lf::Platform MakeWebPlatform(const lf::EngineOptions& options);

}  // namespace linefall
