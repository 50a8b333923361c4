/*
 * Asks for the banner on the first frame. A press on play turns stored progress into a level index
 * and puts it in Currentlevel before the scene load is requested.
 */
#include "menus/HomeSceneUIManager.h"

#include "audio/SoundManager.h"
#include "core/Constance.h"
#include "gameplay/LevelData.h"
#include "menus/SceneHandler.h"
#include "services/AdManager.h"

namespace linefall {

void HomeSceneUIManager::FirstFrame() {
  if (AdManager* ads = AdManager::Instance()) ads->LoadBanner();
}

void HomeSceneUIManager::OnPlayButtonClick() {
  int level = ClampedLevelIndex(Constance::LevelCompleted(), "The stored LevelComplete");
  // A stored 60 is one past the last index, so it opens level 59.
  if (Constance::LevelCompleted() == LevelData::TOTAL_LEVELS) level = LevelData::TOTAL_LEVELS - 1;
  Constance::Currentlevel = level;
  if (SceneHandler::Instance) SceneHandler::Instance->LoadScene(SceneName::GamePlay, false);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFXSound(SFXType::ButtonClick);
}

}  // namespace linefall
