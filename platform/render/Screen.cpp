/*
 * Forwards each call to the current Video and keeps no state, so answers follow whichever Video is
 * current.
 */
#include "platform/render/Screen.h"

#include "platform/render/Video.h"

namespace lf {

int Screen::Width() { return Video::Current().Width(); }

int Screen::Height() { return Video::Current().Height(); }

void Screen::NeverSleep(bool value) { Video::Current().NeverSleep(value); }

bool Screen::NeverSleep() { return Video::Current().NeverSleep(); }

}  // namespace lf
