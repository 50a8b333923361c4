#include "game/services/MoreBtns.h"

#include "game/audio/SoundManager.h"
#include "game/services/AppUpdateManager.h"
#include "platform/app/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/store/Store.h"

namespace linefall {

void MoreBtns::FirstFrame() {
  gameObject().SetActive(lf::Store::Main().GetInt("MoreGameData", 0) == 1);
}

void MoreBtns::OnMoreBtns() {
  PlaySound(world(), SFXType::ButtonClick);
  // The link comes from the remote configuration: the open-link operation takes only web
  // addresses.
  if (world().Service<AppUpdateManager>()) {
    lf::Application::Current().OpenURL(
        world().Service<AppUpdateManager>()->moreGamesConfigData.games_link);
  }
}

}  // namespace linefall
