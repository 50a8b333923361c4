/*
 * Puts text on the system clipboard through SDL and answers false when there is none to reach or
 * SDL refuses; only a refusal by SDL is logged.
 */
#include "app/desktop/DesktopSharing.h"

#include <SDL.h>

#include <cstring>

#include "platform/log/Log.h"

namespace linefall {

bool DesktopSharing::SetClipboardText(const std::string& text) {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    lf::Log::Error(std::string("The clipboard cannot take the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace linefall
