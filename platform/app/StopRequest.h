// A request from outside the game to end the run now (on the desktop, SIGTERM or SIGINT). It is
// made from a signal handler, so it is no more than a lock-free atomic: the loops that drive the
// engine look at it every frame, and the engine's long waits (a headless frame waiting for the
// network) give up when it is made, so that the run ends as at a quit, saving what is pending.
#pragma once

namespace lf {

// Safe in a signal handler. `reason`: the signal's number (not 0).
void RequestStop(int reason);
// The reason of the request, 0 while none was made.
int StopRequested();

}  // namespace lf
