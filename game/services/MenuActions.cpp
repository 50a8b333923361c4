/*
 * Gathers the actions shared by several menus, each reaching its service through the world and
 * skipping that part when the service is absent.
 */
#include "game/services/MenuActions.h"

#include "game/audio/SoundManager.h"
#include "game/core/Constance.h"
#include "game/core/GameRun.h"
#include "game/services/AppUpdateManager.h"
#include "game/services/SceneHandler.h"
#include "platform/store/Store.h"

namespace linefall {

void Click(lf::World& world) { PlaySound(world, SFXType::ButtonClick); }

void Load(lf::World& world, SceneName scene) {
  if (auto* scenes = world.Service<SceneHandler>()) scenes->LoadScene(scene, false);
}

// The level is set before the load is requested, so the gameplay scene finds it when it starts.
void OpenLevel(lf::World& world, int index) {
  GameRun::Of(world).level = index;
  Load(world, SceneName::GamePlay);
}

void SwitchMusic(lf::World& world) {
  Click(world);
  if (auto* sound = world.Service<SoundManager>()) sound->MusicOnOff();
}

void SwitchSound(lf::World& world) {
  Click(world);
  if (auto* sound = world.Service<SoundManager>()) sound->SFXOnOff();
}

void SoundSwitches::SetSFXImage() {
  if (soundImg) soundImg->sprite = Constance::IsSoundOn() ? soundOn : soundOff;
}

void SoundSwitches::SetMusicImage() {
  if (musicImg) musicImg->sprite = Constance::IsMusicOn() ? musicOn : musicOff;
}

// The picture is set after the switch because it is read back from the stored choice; without a
// SoundManager it therefore stays unchanged.
void SoundSwitches::OnSFXButtonClick() {
  SwitchSound(SwitchesWorld());
  SetSFXImage();
}

void SoundSwitches::OnMusicButtonClick() {
  SwitchMusic(SwitchesWorld());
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

// The erase comes before the new fetch, so that what the fetch stores, such as the more-games
// flag, is not wiped with the rest.
void ClearAllData(lf::World& world) {
  lf::Store::Main().DeleteAll();
  lf::Store::Main().Save();
  if (auto* updates = world.Service<AppUpdateManager>()) updates->CheckRemoteConfigValues();
  GameRun::Of(world).level = 0;
  Load(world, SceneName::Home);
  Click(world);
}

}  // namespace linefall
