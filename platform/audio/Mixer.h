// The two ways Audio plays sound, behind one interface: SDL2_mixer on a sound device, and the
// silent mixer, whose playbacks last their clips' lengths in game time. Only Audio uses these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lf {

class AudioClip;

class Mixer {
 public:
  // A playback, unique within its mixer; 0 is none.
  using Voice = std::uint64_t;

  virtual ~Mixer() = default;

  // 0 when the clip cannot be played. `volume` is 0..1.
  virtual Voice Play(const AudioClip& clip, bool loop, float volume) = 0;
  // Paused playbacks are still playing.
  virtual bool Playing(Voice voice) const = 0;
  virtual void Volume(Voice voice, float volume) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void Pause(bool paused) = 0;
  // The frame's game time has passed.
  virtual void Advance(double /*delta*/) {}
};

std::unique_ptr<Mixer> MakeSilentMixer();

struct DeviceMixer {
  std::unique_ptr<Mixer> mixer;  // null when no device could be opened
  std::string error;
};
// Opens the sound device through SDL2_mixer; safe to call off the main thread. One at a time.
DeviceMixer OpenDeviceMixer();

}  // namespace lf
