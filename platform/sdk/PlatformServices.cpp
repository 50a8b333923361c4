#include "platform/sdk/PlatformServices.h"

#include <SDL.h>

#include <cassert>
#include <cstring>

#include "platform/log/Log.h"

namespace lf {
namespace {
PlatformServices* current = nullptr;
}

bool PlatformServices::SetClipboardText(const std::string& text) {
  // A headless run has no video subsystem, or one drawing off screen: no system clipboard.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("The clipboard cannot take the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

void PlatformServices::Pump() {
  // The longest a request can take is its total timeout; this is only a backstop.
  if (settleNetwork && http) http->WaitForAnswers(std::chrono::seconds(30));
  if (http) http->Pump();
  if (ads) ads->Pump();
  if (cloud) cloud->Pump();
  if (permissions) permissions->Pump();
}

PlatformServices& PlatformServices::Current() {
  assert(current && "no platform services: the engine is not running");
  return *current;
}

void PlatformServices::SetCurrent(PlatformServices* services) { current = services; }

}  // namespace lf
