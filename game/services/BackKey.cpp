/*
 * Passes on a raw back-key press only when neither the connection pop-up nor a full-screen advert
 * is up; a service that does not exist blocks nothing.
 */
#include "game/services/BackKey.h"

#include "game/services/AdManager.h"
#include "game/services/InternetChecking.h"
#include "platform/input/Input.h"

namespace linefall {

bool ScreenBackPressed() {
  if (!lf::Input::BackKeyPressed()) return false;
  if (InternetChecking::Instance && InternetChecking::Instance->PopUp()) return false;
  const AdManager* ads = AdManager::Instance();
  return !(ads && ads->FullScreenUp());
}

}  // namespace linefall
