// Sound output: audio sources play clips through SDL2_mixer, or through a silent mixer (headless
// runs, machines without a sound device) whose playing state follows the clips' lengths in game
// time, so that everything that asks whether a source is playing behaves the same.
#pragma once

namespace lf {

class Audio {
 public:
  explicit Audio(bool silent);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Advances the silent mixer's playing state by the frame's game time.
  void Update(double delta);
  // The application went to the background or came back.
  void Pause(bool paused);
  bool Silent() const { return silent_; }

  static Audio& Current();

 private:
  bool silent_;
};

}  // namespace lf
