/*
 * Carries out the button actions that screens share. The sound and scene singletons are checked
 * before use, so an action is skipped when its singleton is absent. The switch handlers change the
 * setting first and choose the sprite from Constance afterwards, so the picture follows the new
 * state.
 */
#include "game/menus/MenuActions.h"

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/menus/SceneHandler.h"
#include "game/services/AppUpdateManager.h"
#include "platform/store/Store.h"

namespace linefall {

void Click() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFXSound(SFXType::ButtonClick);
}

void Load(SceneName scene) {
  if (SceneHandler::Instance) SceneHandler::Instance->LoadScene(scene, false);
}

void SwitchMusic() {
  Click();
  if (SoundManager::Instance) SoundManager::Instance->MusicOnOff();
}

void SwitchSound() {
  // Requested before the switch, so the click goes out under the setting the player is leaving.
  Click();
  if (SoundManager::Instance) SoundManager::Instance->SFXOnOff();
}

void SoundSwitches::SetSFXImage() {
  if (soundImg) soundImg->sprite = Constance::IsSoundOn() ? soundOn : soundOff;
}

void SoundSwitches::SetMusicImage() {
  if (musicImg) musicImg->sprite = Constance::IsMusicOn() ? musicOn : musicOff;
}

void SoundSwitches::OnSFXButtonClick() {
  SwitchSound();
  SetSFXImage();
}

void SoundSwitches::OnMusicButtonClick() {
  SwitchMusic();
  SetMusicImage();
}

void SoundSwitches::SwitchFields(lf::FieldVisitor& v) {
  v("soundImg", soundImg);
  v("soundOn", soundOn);
  v("soundOff", soundOff);
  v("musicImg", musicImg);
  v("musicOn", musicOn);
  v("musicOff", musicOff);
}

void ClearAllData() {
  lf::Store::Main().DeleteAll();
  // Saved before the remote values are checked, so the erasure cannot wipe what that check may
  // store.
  lf::Store::Main().Save();
  if (AppUpdateManager::Instance) AppUpdateManager::Instance->CheckRemoteConfigValues();
  // Set before home is requested; the first level is 0.
  Constance::Currentlevel = 0;
  Load(SceneName::Home);
  Click();
}

}  // namespace linefall
