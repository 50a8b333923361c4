// Sound output: audio sources play clips through SDL2_mixer, or through a silent mixer (headless
// runs, machines without a sound device) whose playing state follows the clips' lengths in game
// time, so that everything that asks whether a source is playing behaves the same.
//
// The device is opened on a worker thread so that start-up does not wait for it; until it is
// open (and for good, when there is none) sound plays on the silent mixer. Loops under way when
// it opens move over to it from their start; shorter sounds end silently.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/object/Ref.h"
#include "platform/task/Executor.h"

namespace lf {

class AudioClip;
class AudioSource;

class Audio {
 public:
  // A playback: unique for the life of this Audio, never reused; 0 is none.
  using Voice = std::uint64_t;

  // Silent: no device is tried at all; else the device opens on `executor` (see
  // Executor::Choose).
  explicit Audio(bool silent, Executor* executor = nullptr);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Advances the silent mixer's playing state by the frame's game time, switches to the device
  // once it is open, and applies the sources' volume and mute.
  void Update(double delta);
  // The application went to the background or came back: everything playing holds.
  void Pause(bool paused);
  // Sound goes to the silent mixer (for now, while the device is being opened).
  bool Silent() const { return active_ == silent_.get(); }
  // Waits for the device to be open or known to be missing, and switches over.
  void WaitForDevice();

  // The playbacks audio sources are made of. `volume` is 0..1, mute included.
  Voice Play(const AudioClip& clip, bool loop, float volume);
  bool Playing(Voice voice) const;
  void Volume(Voice voice, float volume);
  void Stop(Voice voice);
  std::size_t PlayingCount() const;

  // Active sources, whose volume and mute Update applies.
  void Join(AudioSource& source);
  void Leave(AudioSource& source);

  static Audio& Current();

 private:
  struct Playback {
    Mixer* mixer;
    Mixer::Voice voice;
    const AudioClip* clip;
    bool loop;
    float volume;
  };

  void SwitchToDevice();

  std::unique_ptr<Mixer> silent_;
  std::unique_ptr<Mixer> device_;
  Mixer* active_;
  std::unique_ptr<Executor> ownExecutor_;
  std::future<DeviceMixer> opening_;
  std::unordered_map<Voice, Playback> playbacks_;
  Voice last_ = 0;
  std::vector<Ref<AudioSource>> sources_;
  bool paused_ = false;
};

}  // namespace lf
