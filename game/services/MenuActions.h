// What the buttons of the home and gameplay screens do alike: the click sound, a scene change
// without the progress display, the music and sound switches, and clearing every stored value.
#pragma once

#include "game/core/Enums.h"
#include "platform/object/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace linefall {

// The button click sound.
void Click(lf::World& world);
// Loads the scene at the end of the frame, without the progress display.
void Load(lf::World& world, SceneName scene);
// Loads the gameplay scene the same way, handing it level `index` (from 0) to play.
void OpenLevel(lf::World& world, int index);
// The click, then the music or the sound switched over (and saved).
void SwitchMusic(lf::World& world);
void SwitchSound(lf::World& world);
// The settings' music and sound switches, as the home and gameplay screens both show them: each
// switch's picture shows the stored choice. The screens take these fields under these names.
struct SoundSwitches {
  lf::Ref<lf::Image> soundImg;
  lf::Ref<lf::Image> musicImg;
  const lf::Sprite* soundOn = nullptr;
  const lf::Sprite* soundOff = nullptr;
  const lf::Sprite* musicOn = nullptr;
  const lf::Sprite* musicOff = nullptr;

  void SetSFXImage();
  void SetMusicImage();
  // A switch pressed: the click, the choice switched over and saved, its picture.
  void OnSFXButtonClick();
  void OnMusicButtonClick();
  void SwitchFields(lf::FieldVisitor& v);

 protected:
  ~SoundSwitches() = default;
  // The world of the screen that shows the switches.
  virtual lf::World& SwitchesWorld() const = 0;
};

// Erases every stored value, fetches the remote configuration again, goes back to the first
// level and to the home screen, with the click.
void ClearAllData(lf::World& world);

}  // namespace linefall
