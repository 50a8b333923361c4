#include "services/BackKey.h"

#include "platform/input/Input.h"
#include "services/AdManager.h"
#include "services/InternetChecking.h"

namespace linefall {

bool ScreenBackPressed() {
  if (!lf::Input::BackKeyPressed()) return false;
  if (InternetChecking::Instance && InternetChecking::Instance->PopUp()) return false;
  const AdManager* ads = AdManager::Instance();
  return !(ads && ads->FullScreenUp());
}

}  // namespace linefall
