// SIGTERM and SIGINT end a desktop run: the first one asks it to stop (lf::RequestStop), and the
// run ends within the frame, saving what is pending, with the status StoppedStatus gives; a
// second one, should the first not be enough, ends the process at once.
#pragma once

#include <chrono>
#include <string>

namespace linefall {

// How long the last save of a stopped run waits for a store another program holds, so that the
// run still ends within a second.
inline constexpr std::chrono::milliseconds kStopSaveWait{600};

// Before the engine starts, so that SDL leaves the two signals to the game.
void CatchStopSignals();
// The exit status of a run a signal stopped: 128 + the signal's number, as a shell reports a
// process the signal ended (143 for SIGTERM, 130 for SIGINT).
int StoppedStatus(int signal);
// "SIGTERM", "SIGINT", or the number.
std::string SignalName(int signal);

}  // namespace linefall
