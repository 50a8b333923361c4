// The back key as a screen sees it. What stands above every screen holds the key: the
// no-connection pop-up stays until the network returns, and a full-screen advert is left only by
// its own close control.
#pragma once

#include "platform/object/World.h"

namespace linefall {

// The back key went down this frame and no pop-up of the services holds it.
bool ScreenBackPressed(lf::World& world);

}  // namespace linefall
