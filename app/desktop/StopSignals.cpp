#include "app/desktop/StopSignals.h"

#include <SDL_hints.h>

#include <csignal>

#include "platform/app/StopRequest.h"

namespace linefall {
namespace {

void OnStopSignal(int signal) { lf::RequestStop(signal); }

}  // namespace

void CatchStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler is undone by its first signal: a second one takes the default, ending the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int StoppedStatus(int signal) { return 128 + signal; }

std::string SignalName(int signal) {
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGINT) return "SIGINT";
  return "signal " + std::to_string(signal);
}

}  // namespace linefall
