// What the buttons of the home and gameplay screens do alike: the click sound, a scene change
// without the progress display, the music and sound switches, and clearing every stored value.
#pragma once

#include "game/core/Enums.h"

namespace linefall {

// The button click sound.
void Click();
// Loads the scene at the end of the frame, without the progress display.
void Load(SceneName scene);
// The click, then the music or the sound switched over (and saved).
void SwitchMusic();
void SwitchSound();
// Erases every stored value, fetches the remote configuration again, goes back to the first
// level and to the home screen, with the click.
void ClearAllData();

}  // namespace linefall
