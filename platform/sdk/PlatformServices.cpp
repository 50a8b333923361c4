#include "platform/sdk/PlatformServices.h"

#include <SDL.h>

#include <cassert>

namespace lf {
namespace {
PlatformServices* current = nullptr;
}

void PlatformServices::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void PlatformServices::Pump() {
  if (http) http->Pump();
}

PlatformServices& PlatformServices::Current() {
  assert(current && "no platform services: the engine is not running");
  return *current;
}

void PlatformServices::SetCurrent(PlatformServices* services) { current = services; }

}  // namespace lf
