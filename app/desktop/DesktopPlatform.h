// The desktop target's platform: a window (or, headless, an offscreen screen), SDL audio (silent
// when asked or headless), the SQLite file in the data folder, a thread per worker, xdg-open
// for links (a window only) and the desktop service providers.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace linefall {

lf::Platform MakeDesktopPlatform(const lf::EngineOptions& options);

}  // namespace linefall
