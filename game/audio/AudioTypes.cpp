/*
 * Registers the sound manager and, of its methods, StopSFX alone for content to call.
 */
#include "game/audio/AudioTypes.h"

#include "game/audio/SoundManager.h"

namespace linefall {

void RegisterAudioTypes(lf::Registry& r) {
  r.Component<SoundManager>();
  r.Method<SoundManager>("StopSFX", &SoundManager::StopSFX);
}

}  // namespace linefall
