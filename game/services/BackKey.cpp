/*
 * Lets a screen react to the back key only when neither the no-connection pop-up nor a full-screen
 * advert is up; a missing service blocks nothing.
 */
#include "game/services/BackKey.h"

#include "game/services/AdManager.h"
#include "game/services/InternetChecking.h"
#include "platform/input/Input.h"

namespace linefall {

bool ScreenBackPressed(lf::World& world) {
  if (!lf::Input::BackKeyPressed()) return false;
  if (const auto* checking = world.Service<InternetChecking>(); checking && checking->PopUp()) {
    return false;
  }
  const AdManager* ads = world.Service<AdManager>();
  return !(ads && ads->FullScreenUp());
}

}  // namespace linefall
